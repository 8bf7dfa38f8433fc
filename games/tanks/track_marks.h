#pragma once

#include <vector>

#include "platform/engine/world.h"

namespace jv {

class ShapeRenderer;

// A tank's track marks: a line through the last places the tank drove,
// held in world space while the tank carries it. Once the tank is gone
// the line is detached and stays on the ground as it was.
class TrackMarks : public Component {
public:
    float spacing = 0.12f;  // world units between recorded points
    int maxPoints = 90;

    // A tank that comes back elsewhere (deathmatch) starts fresh marks
    // rather than a line across the arena to its spawn.
    void OnEnable() override {
        world_.clear();
        restart_ = true;
    }
    void LateUpdate() override;
    const std::vector<Vector2>& points() const { return world_; }

private:
    std::vector<Vector2> world_;
    Ref<ShapeRenderer> line_;
    Vector3 mount_;  // where the scene put the marks on the tank
    bool anchored_ = false;
    unsigned heldFor_ = 0;  // the tank's transform version the hold was set for
    Vector3 drawnScale_;
    const ShapeRenderer* drawnOn_ = nullptr;  // the line last drawn, with world_ as it was then
    bool restart_ = true;
};

}  // namespace jv
