#include "games/tanks/flag_sense.h"

#include <algorithm>
#include <cmath>
#include <functional>
#include <queue>

#include "games/tanks/flag_game_controller.h"
#include "games/tanks/tank_ai.h"
#include "platform/engine/game_object.h"

namespace jv {

namespace {

constexpr float kCell = TankLevel::kCell;
// Step costs of the spread: straight, diagonal, and the extra for a cell
// beside something solid, so the way keeps to the middle of a corridor.
constexpr int kStraight = 10, kDiagonal = 14, kBesideWall = 8;
// Cells of the way looked along for the farthest reachable one: as far as
// the longest drive goes.
constexpr int kLookAhead = 18;
constexpr float kSampleStep = 0.1f;  // along a straight drive
// While a bot has a flag to go for its own drive timer is held off.
constexpr float kHoldWait = 0.25f;
// A bot turning on the spot looks for its point once, not every step.
constexpr float kSamePlace = 0.05f;

constexpr int kSteps[8][2] = {{1, 0}, {-1, 0}, {0, 1}, {0, -1}, {1, 1}, {1, -1}, {-1, 1}, {-1, -1}};

}  // namespace

bool FlagSense::Free(int c, int r) const {
    return c >= 0 && r >= 0 && c < width_ && r < height_ && !blocked_[static_cast<size_t>(r * width_ + c)];
}

int FlagSense::CellIndex(Vector2 p) const {
    const int c = static_cast<int>(std::lround(p.x / kCell + (width_ - 1) * 0.5f));
    const int r = static_cast<int>(std::lround((height_ - 1) * 0.5f - p.y / kCell));
    if (c < 0 || r < 0 || c >= width_ || r >= height_) return -1;
    return r * width_ + c;
}

Vector2 FlagSense::Centre(int index) const {
    const int c = index % width_, r = index / width_;
    return {(static_cast<float>(c) - (width_ - 1) * 0.5f) * kCell, ((height_ - 1) * 0.5f - static_cast<float>(r)) * kCell};
}

void FlagSense::SetArena(const TankLevel& level) {
    width_ = level.width;
    height_ = level.height;
    const size_t cells = static_cast<size_t>(width_ * height_);
    blocked_.assign(cells, 0);
    for (int r = 0; r < height_; ++r)
        for (int c = 0; c < width_; ++c) {
            const char ch = level.grid[static_cast<size_t>(r)][static_cast<size_t>(c)];
            // Turrets (classic arenas) stand in the way like walls.
            blocked_[static_cast<size_t>(r * width_ + c)] =
                ch == '#' || ch == 'H' || ch == 'T' || ch == '>' || ch == '<' || ch == '^' || ch == 'v';
        }
    // A one-cell gap (between hazard blocks, say) is floor a tank cannot
    // steer through: the way goes round.
    std::vector<char> narrow(cells, 0);
    for (int r = 0; r < height_; ++r)
        for (int c = 0; c < width_; ++c)
            narrow[static_cast<size_t>(r * width_ + c)] =
                Free(c, r) && ((!Free(c - 1, r) && !Free(c + 1, r)) || (!Free(c, r - 1) && !Free(c, r + 1)));
    for (size_t i = 0; i < cells; ++i)
        if (narrow[i]) blocked_[i] = 1;
    besideWall_.assign(cells, 0);
    for (int r = 0; r < height_; ++r)
        for (int c = 0; c < width_; ++c)
            for (const auto& s : kSteps)
                if (!Free(c + s[0], r + s[1])) besideWall_[static_cast<size_t>(r * width_ + c)] = 1;
    for (size_t k = 0; k < 2; ++k) {
        flagAt_[k] = level.flags[k];
        distance_[k] = Spread(CellIndex(flagAt_[k]));
    }
}

std::vector<int> FlagSense::Spread(int start) const {
    std::vector<int> dist(static_cast<size_t>(width_ * height_), -1);
    if (start < 0) return dist;
    // Cheapest first, ties by cell: the same field on every run.
    using Item = std::pair<int, int>;
    std::priority_queue<Item, std::vector<Item>, std::greater<>> open;
    dist[static_cast<size_t>(start)] = 0;
    open.push({0, start});
    while (!open.empty()) {
        auto [d, i] = open.top();
        open.pop();
        if (d != dist[static_cast<size_t>(i)]) continue;
        const int c = i % width_, r = i / width_;
        for (const auto& s : kSteps) {
            const int nc = c + s[0], nr = r + s[1];
            if (!Free(nc, nr)) continue;
            const bool diagonal = s[0] != 0 && s[1] != 0;
            // No cutting a wall's corner.
            if (diagonal && (!Free(c + s[0], r) || !Free(c, r + s[1]))) continue;
            const int n = nr * width_ + nc;
            const int nd = d + (diagonal ? kDiagonal : kStraight) + (besideWall_[static_cast<size_t>(n)] ? kBesideWall : 0);
            int& old = dist[static_cast<size_t>(n)];
            if (old < 0 || nd < old) {
                old = nd;
                open.push({nd, n});
            }
        }
    }
    return dist;
}

std::optional<int> FlagSense::Target(bool red, bool carrying) const {
    const int own = red ? 0 : 1, enemy = red ? 1 : 0;
    if (carrying) return own;
    if (!matchLooked_) {
        match_ = GetComponent<FlagGameController>();
        matchLooked_ = true;
    }
    auto* match = match_.get();
    GameObject* flag = match ? match->Flag[static_cast<size_t>(enemy)].get() : nullptr;
    if (flag && flag->activeSelf()) return enemy;
    return std::nullopt;
}

bool FlagSense::Clear(Vector2 a, Vector2 b) const {
    // Distance from p to the square of cell (c, r).
    auto gap = [this](Vector2 p, int c, int r) {
        const Vector2 centre = Centre(r * width_ + c);
        const float dx = std::max(0.0f, std::fabs(p.x - centre.x) - kCell * 0.5f);
        const float dy = std::max(0.0f, std::fabs(p.y - centre.y) - kCell * 0.5f);
        return std::sqrt(dx * dx + dy * dy);
    };
    const int reach = static_cast<int>(std::ceil(kHull / kCell));
    const float length = (b - a).magnitude();
    const int samples = std::max(1, static_cast<int>(std::ceil(length / kSampleStep)));
    for (int k = 1; k <= samples; ++k) {
        const Vector2 p = a + (b - a) * (static_cast<float>(k) / static_cast<float>(samples));
        const int i = CellIndex(p);
        if (i < 0) return false;
        const int pc = i % width_, pr = i / width_;
        for (int r = pr - reach; r <= pr + reach; ++r)
            for (int c = pc - reach; c <= pc + reach; ++c) {
                if (Free(c, r) || c < 0 || r < 0 || c >= width_ || r >= height_) continue;
                // Something the tank touches where it stands is in the way
                // only if the drive closes on it.
                const float g = gap(p, c, r);
                if (g < kHull && g < gap(a, c, r) - 1e-3f) return false;
            }
    }
    return true;
}

std::optional<Vector2> FlagSense::NextPoint(Vector2 from, int target) const {
    if (target < 0 || target > 1 || width_ == 0) return std::nullopt;
    return Walk(from, distance_[static_cast<size_t>(target)], flagAt_[static_cast<size_t>(target)]);
}

std::optional<Vector2> FlagSense::NextPointTo(Vector2 from, Vector2 goal) const {
    if (width_ == 0) return std::nullopt;
    const int cell = CellIndex(goal);
    if (cell < 0) return std::nullopt;
    return Walk(from, Spread(cell), goal);
}

std::optional<Vector2> FlagSense::Walk(Vector2 from, const std::vector<int>& dist, Vector2 goal) const {
    auto reached = [&](int i) { return i >= 0 && dist[static_cast<size_t>(i)] >= 0; };
    auto downhill = [&](int i) {
        const int c = i % width_, r = i / width_;
        int best = -1;
        for (const auto& s : kSteps) {
            const int nc = c + s[0], nr = r + s[1];
            if (!Free(nc, nr)) continue;
            if (s[0] != 0 && s[1] != 0 && (!Free(c + s[0], r) || !Free(c, r + s[1]))) continue;
            const int n = nr * width_ + nc;
            if (!reached(n)) continue;
            if (best < 0 || dist[static_cast<size_t>(n)] < dist[static_cast<size_t>(best)]) best = n;
        }
        return best;
    };
    int here = CellIndex(from);
    if (!reached(here)) {
        // Standing over a wall's edge: start from the best free cell round it.
        if (here < 0) return std::nullopt;
        here = downhill(here);
        if (here < 0) return std::nullopt;
    }
    std::optional<Vector2> best;
    int cur = here;
    for (int step = 0; step < kLookAhead; ++step) {
        if (dist[static_cast<size_t>(cur)] == 0) {
            // The goal's own cell: aim at the goal itself.
            if (!best || Clear(from, goal)) best = goal;
            break;
        }
        const int next = downhill(cur);
        if (next < 0 || dist[static_cast<size_t>(next)] >= dist[static_cast<size_t>(cur)]) break;
        const Vector2 at = Centre(next);
        if (!Clear(from, at)) {
            if (!best) best = at;  // nothing straight ahead fits: the next cell anyway
            break;
        }
        best = at;
        cur = next;
    }
    if (!best) best = Centre(here);
    return best;
}

template <class Next>
bool FlagSense::Follow(TankAI& bot, int target, Next next) {
    // Driving: the drive ends at its point, which stands clear of walls, so
    // no stop before a wall close beyond it (the stuck recovery deals with
    // a tank in the way).
    if (!bot.IsRotation) return true;
    const Vector2 here = bot.transform().position2D();
    Way& way = ways_[Ref<TankAI>(&bot).generation()];
    if (way.target != target || (here - way.from).magnitude() > kSamePlace) way = {here, target, next(here)};
    const std::optional<Vector2> point = way.point;
    if (!point) return false;
    // Turning: no wandering drive while there is somewhere to go.
    bot.WaitTime = std::max(bot.WaitTime, kHoldWait);
    if (!bot.CanMove) return true;
    const Vector2 to = *point - here;
    const float off = std::remainder(std::atan2(to.y, to.x) * kRad2Deg - bot.transform().angle2D(), 360.0f);
    if (std::fabs(off) > kAimCone) return true;
    // Facing it: drive there (a drive always starts with a shot).
    bot.WaitTime = 0;
    bot.PlayerButton();
    bot.AImoveTime = std::min(to.magnitude() / bot.Movespeed, kLongestDrive);
    bot.IsButtonUp = false;
    return true;
}

bool FlagSense::Steer(TankAI& bot) {
    if (!bot.IsSMove) return false;
    // The carrier does not stop to face a tank beside it: home first.
    if (bot.IsGetFlag) bot.IsStand = false;
    if (bot.IsStand) return false;
    const std::optional<int> target = Target(bot.isRed, bot.IsGetFlag);
    if (!target) return false;
    return Follow(bot, *target, [&](Vector2 here) { return NextPoint(here, *target); });
}

bool FlagSense::Hunt(TankAI& bot, Vector2 prey) {
    if (!bot.IsSMove || bot.IsStand || width_ == 0) return false;
    // The way is looked for again once the prey is in another cell.
    const int cell = CellIndex(prey);
    if (cell < 0) return false;
    return Follow(bot, 2 + cell, [&](Vector2 here) { return NextPointTo(here, prey); });
}

}  // namespace jv
