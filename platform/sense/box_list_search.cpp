#include "platform/sense/box_list_search.h"

#include <algorithm>
#include <cmath>

#include "platform/engine/game_object.h"
#include "platform/engine/transform.h"

namespace jv {

namespace {
// Far above float rounding at an arena's sizes, far below anything a bot
// could tell apart.
constexpr double kSlack = 1e-3;
// The physics rounds polygon corners with a thin skin (a hundredth of a
// unit): a box is unsure up to this far past its outline.
constexpr double kSkin = 0.05;
}  // namespace

const std::vector<BoxCollider2D*>& BoxListSearch::Live() const {
    const ObjectTable& table = CurrentObjectTable();
    if (&table != table_ || table.releases() != releases_) {
        boxes_.erase(std::remove_if(boxes_.begin(), boxes_.end(), [](Listed& b) { return !(b.raw = b.ref.get()); }),
                     boxes_.end());
        table_ = &table;
        releases_ = table.releases();
        listed_ = 0;
        live_.clear();
    }
    // Boxes listed since are fresh.
    for (; listed_ < boxes_.size(); ++listed_) live_.push_back(boxes_[listed_].raw);
    return live_;
}

std::vector<Component*> BoxListSearch::Overlap(Vector3 centre, float radius, int layerMask) const {
    std::vector<Component*> found;
    OverlapInto(centre, radius, layerMask, found);
    return found;
}

void BoxListSearch::OverlapInto(Vector3 centre, float radius, int layerMask, std::vector<Component*>& found) const {
    auto physics = [&] {
        std::vector<Collider2D*> all = Physics2D::OverlapCircleAll(centre.xy(), radius, layerMask);
        found.assign(all.begin(), all.end());
    };
    if ((layerMask & ~(1 << layer_)) != 0 || !std::isfinite(centre.x) || !std::isfinite(centre.y) || !(radius >= 0))
        return physics();
    const bool triggers = Physics2D::queriesHitTriggers();
    found.clear();
    for (BoxCollider2D* box : Live()) {
        // A box on its way out is still in the physics world until it goes.
        if (!box->isActiveAndEnabled() || (box->isTrigger && !triggers)) continue;
        if (!((layerMask >> (box->gameObject().layer & 31)) & 1)) continue;
        if (!(box->offset == Vector2{})) return physics();
        // Where the physics has the box: a body's own pose (a script may
        // have moved the transform since the step), or the box's own.
        const Rigidbody2D* rb = box->attachedRigidbody();
        if (rb && &rb->gameObject() != &box->gameObject()) return physics();
        if (rb && (!rb->isActiveAndEnabled() || !rb->simulated())) continue;
        const Transform& t = box->transform();
        const Vector2 at = rb ? rb->position() : t.position2D();
        const Vector3 scale = t.lossyScale();
        const float hx = std::fabs(0.5f * box->size.x * scale.x), hy = std::fabs(0.5f * box->size.y * scale.y);
        const float px = centre.x - at.x, py = centre.y - at.y;
        // Plainly clear of the circle or plainly inside it whichever way the
        // box is turned: floats do, the slack dwarfs their rounding here.
        const float reach = std::sqrt(hx * hx + hy * hy), far = radius + reach + static_cast<float>(kSkin);
        const float apart = px * px + py * py;
        if (apart > far * far) continue;
        const float near = radius - reach - static_cast<float>(kSlack);
        if (near > 0 && apart < near * near) {
            found.push_back(box);
            continue;
        }
        const double angle = rb ? rb->rotation() : t.angle2D();
        const double r = angle * (3.14159265358979323846 / 180.0), c = std::cos(r), s = std::sin(r);
        const double qx = static_cast<double>(centre.x) - at.x, qy = static_cast<double>(centre.y) - at.y;
        const double lx = qx * c + qy * s, ly = -qx * s + qy * c;  // in the box's frame
        const double dx = std::max(0.0, std::fabs(lx) - hx), dy = std::max(0.0, std::fabs(ly) - hy);
        const double d = std::sqrt(dx * dx + dy * dy);
        if (d < radius - kSlack) found.push_back(box);
        else if (d <= radius + kSkin) return physics();
    }
    // The physics lists what it finds by age.
    std::sort(found.begin(), found.end(), [](Component* a, Component* b) { return a->Generation() < b->Generation(); });
}

}  // namespace jv
