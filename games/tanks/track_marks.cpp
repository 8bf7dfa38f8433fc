#include "games/tanks/track_marks.h"

#include "platform/engine/game_object.h"
#include "platform/render/shape_renderer.h"

namespace jv {

void TrackMarks::LateUpdate() {
    // Detached: the marks no longer follow anything.
    if (!transform().parent()) return;
    const Vector2 here = transform().position2D();
    bool added = false;
    if (world_.empty() || Vector2::Distance(world_.back(), here) >= spacing) {
        world_.push_back(here);
        if (static_cast<int>(world_.size()) > maxPoints) world_.erase(world_.begin());
        added = true;
    }
    // The renderer draws in object space, and the object turns and moves
    // with the tank: the line is put back where it was driven whenever the
    // tank has moved or the line grew.
    if (!added && !restart_ && transform().version() == drawnVersion_) return;
    auto* line = line_.get();
    if (!line) {
        line = GetComponent<ShapeRenderer>();
        line_ = line;
    }
    if (line) {
        line->points.resize(world_.size());
        for (size_t i = 0; i < world_.size(); ++i) line->points[i] = transform().InverseTransformPoint(world_[i]).xy();
    }
    drawnVersion_ = transform().version();
    restart_ = false;
}

}  // namespace jv
