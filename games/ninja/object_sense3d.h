#pragma once

#include <vector>

#include "platform/engine/world.h"
#include "platform/physics3d/physics3d.h"

namespace jv {

// Orders 3D colliders by squared distance from a reference object, nearest
// first.
class DistanceComparer3D {
public:
    explicit DistanceComparer3D(const GameObject& reference);
    // Negative, 0 or positive, as for an ascending sort of the distances.
    int Compare(const Collider* x, const Collider* y) const;
    bool operator()(const Collider* x, const Collider* y) const { return Compare(x, y) < 0; }

private:
    Vector3 from_;
};

// The 3D object sensor: every frame, the colliders on CheckLayers inside the
// sphere of checkRadius, nearest first; Puck keeps the last nearest one when
// a search finds nothing (users test the handle: it may be gone).
class ObjectSense3D : public Component {
public:
    float checkRadius = 5;
    int CheckLayers = ~0;
    Ref<GameObject> Puck;
    std::vector<Ref<Collider>> Colliders;

    void Update() override;
};

}  // namespace jv
