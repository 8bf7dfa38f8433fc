#include "games/tanks/track_marks.h"

#include <cmath>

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
    bool grew = false;
    if (world_.empty() || Vector2::Distance(world_.back(), here) >= spacing) {
        world_.push_back(here);
        if (static_cast<int>(world_.size()) > maxPoints) world_.erase(world_.begin());
        grew = true;
    }
    // The object itself is held still at the world's origin, unturned,
    // while its parent drives about: the line's points are then the places
    // driven over, written once, instead of every point carried back into
    // the tank's frame every frame. It keeps the tank's scale, so the line
    // is as wide as it was.
    if (carrier->version() != heldFor_) {
        transform().SetLocalRotation(carrier->rotation().Inverse());
        transform().SetLocalPosition(carrier->InverseTransformPoint({0, 0, 0}));
        heldFor_ = carrier->version();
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
        line->points.resize(world_.size());
        for (size_t i = 0; i < world_.size(); ++i) line->points[i] = {world_[i].x * k.x, world_[i].y * k.y};
    }
    drawnScale_ = s;
    restart_ = false;
}

}  // namespace jv
