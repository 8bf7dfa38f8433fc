#include "games/tanks/track_marks.h"

#include "platform/engine/game_object.h"
#include "platform/render/shape_renderer.h"

namespace jv {

void TrackMarks::LateUpdate() {
    // Detached: the marks no longer follow anything.
    if (!transform().parent()) return;
    const Vector2 here = transform().position2D();
    if (world_.empty() || Vector2::Distance(world_.back(), here) >= spacing) {
        world_.push_back(here);
        if (static_cast<int>(world_.size()) > maxPoints) world_.erase(world_.begin());
    }
    // The renderer draws in object space, and the object turns and moves
    // with the tank: every frame the line is put back where it was driven.
    if (auto* line = GetComponent<ShapeRenderer>()) {
        line->points.clear();
        for (Vector2 p : world_) line->points.push_back(transform().InverseTransformPoint(p).xy());
    }
}

}  // namespace jv
