#include "games/tanks/track_marks.h"

#include <cmath>
#include <cstdint>

#include "platform/engine/game_object.h"
#include "platform/render/shape_renderer.h"

namespace jv {

void TrackMarks::LateUpdate() {
    // Detached: the marks no longer follow anything.
    Transform* carrier = transform().parent();
    if (!carrier) return;
    if (!anchored_) {
        mount_ = transform().localPosition();
        anchored_ = true;
    }
    // Where the tank carries the marks' mount point.
    const Vector2 here = carrier->TransformPoint(mount_).xy();
    bool grew = false, dropped = false;
    if (world_.empty() || Vector2::Distance(world_.back(), here) >= spacing) {
        world_.push_back(here);
        if (static_cast<int>(world_.size()) > maxPoints) {
            world_.erase(world_.begin());
            dropped = true;
        }
        grew = true;
    }
    // The object itself is held still at the world's origin, unturned,
    // while its parent drives about: the line's points are then the places
    // driven over, written once, instead of every point carried back into
    // the tank's frame every frame. It keeps the tank's scale, so the line
    // is as wide as it was.
    if (const unsigned version = carrier->version(); version != heldFor_) {
        // Both tracks of a tank hold the same: worked out once per frame
        // for the tank as it stands (a version is never given twice).
        struct Hold {
            const World* world = nullptr;
            std::int64_t frame = -1;
            const Transform* carrier = nullptr;
            unsigned version = 0;
            Quaternion rotation;
            Vector3 position;
        };
        static Hold last;
        const World* world = &World::Current();
        const std::int64_t frame = world->frameCount();
        if (last.world != world || last.frame != frame || last.carrier != carrier || last.version != version)
            last = {world, frame, carrier, version, carrier->rotation().Inverse(), carrier->InverseTransformPoint({0, 0, 0})};
        transform().SetLocalRotation(last.rotation);
        transform().SetLocalPosition(last.position);
        heldFor_ = version;
    }
    const Vector3 s = carrier->lossyScale();
    const bool rescaled = !(s == drawnScale_);
    if (!grew && !restart_ && !rescaled) return;
    auto* line = line_.get();
    if (!line) {
        line = GetComponent<ShapeRenderer>();
        line_ = line;
    }
    if (line) {
        auto inv = [](float v) { return std::fabs(v) > 1e-8f ? 1.0f / v : 0.0f; };
        const Vector2 k{inv(s.x), inv(s.y)};
        auto drawn = [&](Vector2 p) { return Vector2{p.x * k.x, p.y * k.y}; };
        std::vector<Vector2>& points = line->points;
        if (!restart_ && !rescaled && line == drawnOn_ && points.size() == world_.size() - (dropped ? 0 : 1)) {
            // Same scale, one point more (and the oldest gone): the drawn
            // points already there stay as they are.
            if (dropped) points.erase(points.begin());
            points.push_back(drawn(world_.back()));
        } else {
            points.resize(world_.size());
            for (size_t i = 0; i < world_.size(); ++i) points[i] = drawn(world_[i]);
        }
    }
    drawnOn_ = line;
    drawnScale_ = s;
    restart_ = false;
}

}  // namespace jv
