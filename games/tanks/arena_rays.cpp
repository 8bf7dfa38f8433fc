/*
 * Answers how far a ray runs before it meets a fixed solid, as a span of distances rather than one
 * number. Solids are gathered first; the next ray sorts them into a grid, and rays then walk that
 * grid cell by cell, testing the solids listed there. Adding a solid marks the grid stale, so the
 * following ray builds it anew. The grid and the stamps that stop repeated tests change inside
 * const calls, so one object must not be asked from two threads at once.
 */
#include "games/tanks/arena_rays.h"

#include <algorithm>
#include <cmath>

#include "platform/engine/game_object.h"

namespace jv {

namespace {

constexpr float kCellSize = 0.6f;
// Far past the float error of the physics' ray (whose far end is rounded
// 1e5 units out) and of these sums, far below anything a bot decides on.
constexpr float kHair = 2e-4f;
constexpr float kPad = 0.01f;  // a solid counts in every cell it comes this close to

// Where a ray enters and leaves an unturned box, if it meets it ahead.
bool Slab(Vector2 origin, Vector2 along, Vector2 centre, Vector2 half, float& enter, float& exit) {
    enter = -ArenaRays::kInfinity;
    exit = ArenaRays::kInfinity;
    const float o[2] = {origin.x, origin.y}, d[2] = {along.x, along.y};
    const float c[2] = {centre.x, centre.y}, h[2] = {half.x, half.y};
    // Each axis gives the stretch of the ray between the box's two faces, and the overlap of both
    // stretches is the meeting. From (0, 0) along (1, 0) to a box centred at (3, 0) with half size
    // (1, 1), x gives 2 to 4 and y sets no limit.
    for (int k = 0; k < 2; ++k) {
        if (d[k] == 0) {
            if (std::fabs(o[k] - c[k]) > h[k]) return false;
            continue;
        }
        float t1 = (c[k] - h[k] - o[k]) / d[k], t2 = (c[k] + h[k] - o[k]) / d[k];
        if (t1 > t2) std::swap(t1, t2);
        enter = std::max(enter, t1);
        exit = std::min(exit, t2);
    }
    // Enter may still be negative here, when the ray starts inside; Try relies on that to spot
    // such a start.
    return enter <= exit && exit > 0;
}

}  // namespace

void ArenaRays::AddBox(Collider2D& c, Vector2 centre, Vector2 size) {
    // Layer, centre and size are copied now, so a solid that later moves or changes layer is still
    // tried as it was.
    solids_.push_back({&c, c.gameObject().layer, false, centre, size * 0.5f});
    sealed_ = false;
}

void ArenaRays::AddCircle(Collider2D& c, Vector2 centre, float radius) {
    solids_.push_back({&c, c.gameObject().layer, true, centre, {radius, radius}});
    sealed_ = false;
}

void ArenaRays::Seal() const {
    sealed_ = true;
    cells_.clear();
    if (solids_.empty()) return;
    low_ = {kInfinity, kInfinity};
    high_ = {-kInfinity, -kInfinity};
    for (const Solid& s : solids_) {
        low_ = {std::min(low_.x, s.centre.x - s.half.x - kPad), std::min(low_.y, s.centre.y - s.half.y - kPad)};
        high_ = {std::max(high_.x, s.centre.x + s.half.x + kPad), std::max(high_.y, s.centre.y + s.half.y + kPad)};
    }
    columns_ = static_cast<int>(std::ceil((high_.x - low_.x) / kCellSize));
    rows_ = static_cast<int>(std::ceil((high_.y - low_.y) / kCellSize));
    // The pad keeps both extents above zero, so even a solid without size gets a cell.
    cells_.assign(static_cast<size_t>(columns_ * rows_), {});
    auto cell = [&](float v, float from, int count) {
        // The clamp matters at the far edge: an extent of 1.2 makes 2 columns, yet v at that edge
        // gives index 2, which must become 1.
        return std::clamp(static_cast<int>(std::floor((v - from) / kCellSize)), 0, count - 1);
    };
    for (size_t i = 0; i < solids_.size(); ++i) {
        const Solid& s = solids_[i];
        const int c0 = cell(s.centre.x - s.half.x - kPad, low_.x, columns_), c1 = cell(s.centre.x + s.half.x + kPad, low_.x, columns_);
        const int r0 = cell(s.centre.y - s.half.y - kPad, low_.y, rows_), r1 = cell(s.centre.y + s.half.y + kPad, low_.y, rows_);
        for (int r = r0; r <= r1; ++r)
            for (int c = c0; c <= c1; ++c) cells_[static_cast<size_t>(r * columns_ + c)].push_back(static_cast<int>(i));
    }
    triedAt_.assign(solids_.size(), 0);
}

bool ArenaRays::Keeps(const Collider2D& c) const {
    for (const Solid& s : solids_)
        if (s.collider.get() == &c) return true;
    return false;
}

bool ArenaRays::Try(const Solid& s, Vector2 origin, Vector2 along, Span& span) const {
    if (s.circle) {
        const float r = s.half.x;
        const Vector2 to = s.centre - origin;
        const float ahead = to.x * along.x + to.y * along.y;
        // Squared distance from the centre to the ray's line; rounding could take it just below
        // zero.
        const float gap2 = std::max(0.0f, to.x * to.x + to.y * to.y - ahead * ahead);
        const float grown = r + kHair, shrunk = r - kHair;
        if (to.magnitude() <= grown) return false;
        if (ahead <= 0 || gap2 > grown * grown) return true;
        // With radius 0.5 and the centre 3 straight ahead, nearest becomes 2.4998 and farthest
        // 2.5002. A ray that only grazes the rim, between the two radii, lowers nearest alone.
        span.nearest = std::min(span.nearest, ahead - std::sqrt(grown * grown - gap2));
        if (shrunk > 0 && gap2 < shrunk * shrunk)
            span.farthest = std::min(span.farthest, ahead - std::sqrt(shrunk * shrunk - gap2));
        return true;
    }
    float enter, exit;
    if (!Slab(origin, along, s.centre, s.half + Vector2{kHair, kHair}, enter, exit)) return true;
    if (enter <= 0) return false;
    span.nearest = std::min(span.nearest, enter);
    const Vector2 shrunk = s.half - Vector2{kHair, kHair};
    if (shrunk.x > 0 && shrunk.y > 0 && Slab(origin, along, s.centre, shrunk, enter, exit))
        span.farthest = std::min(span.farthest, enter);
    return true;
}

ArenaRays::Span ArenaRays::FirstSolid(Vector2 origin, Vector2 direction, int layerMask) const {
    const Span unsure{0, kInfinity};
    if (!sealed_) Seal();
    const float length = direction.magnitude();
    // The comparisons are written negated so that a NaN also ends in the unsure span.
    if (cells_.empty() || !(length > 1e-9f) || !(origin.x > low_.x && origin.x < high_.x) ||
        !(origin.y > low_.y && origin.y < high_.y))
        return unsure;
    const Vector2 along = direction / length;
    ++stamp_;
    // After the counter wraps, old stamps could equal new ones and hide solids, so they are wiped
    // and 0 stays reserved for "not tried".
    if (stamp_ == 0) {
        std::fill(triedAt_.begin(), triedAt_.end(), 0);
        stamp_ = 1;
    }
    // Cell by cell along the ray (each crossing of a cell line in turn).
    int col = std::min(static_cast<int>((origin.x - low_.x) / kCellSize), columns_ - 1);
    int row = std::min(static_cast<int>((origin.y - low_.y) / kCellSize), rows_ - 1);
    const int stepCol = along.x > 0 ? 1 : -1, stepRow = along.y > 0 ? 1 : -1;
    auto firstCrossing = [](float o, float from, int index, float d) {
        if (d == 0) return kInfinity;
        const float line = from + static_cast<float>(d > 0 ? index + 1 : index) * kCellSize;
        return (line - o) / d;
    };
    float nextCol = firstCrossing(origin.x, low_.x, col, along.x);
    float nextRow = firstCrossing(origin.y, low_.y, row, along.y);
    const float everyCol = along.x == 0 ? kInfinity : kCellSize / std::fabs(along.x);
    const float everyRow = along.y == 0 ? kInfinity : kCellSize / std::fabs(along.y);
    Span span;
    while (col >= 0 && row >= 0 && col < columns_ && row < rows_) {
        for (int i : cells_[static_cast<size_t>(row * columns_ + col)]) {
            if (triedAt_[static_cast<size_t>(i)] == stamp_) continue;
            triedAt_[static_cast<size_t>(i)] = stamp_;
            const Solid& s = solids_[static_cast<size_t>(i)];
            const Collider2D* c = s.collider.get();
            // Checked at each ray, so a solid that is destroyed or disabled stops counting without
            // a new grid.
            if (!c || !c->isActiveAndEnabled() || !((layerMask >> (s.layer & 31)) & 1)) continue;
            if (!Try(s, origin, along, span)) return unsure;
        }
        // The cells further on start beyond a sure meeting: nothing there
        // comes first.
        const float next = std::min(nextCol, nextRow);
        if (next > span.farthest + kPad) break;
        if (nextCol < nextRow) {
            col += stepCol;
            nextCol += everyCol;
        } else {
            row += stepRow;
            nextRow += everyRow;
        }
    }
    return span;
}

}  // namespace jv
