#pragma once

#include <vector>

#include "platform/engine/world.h"
#include "platform/physics3d/physics3d.h"

namespace jv {

class FloatingObject;

// A box-shaped 3D trigger volume whose top is the water line. Bodies with
// a FloatingObject inside it get lift by how deep they sit, and drag.
class Buoyancy2D : public Component {
public:
    float dragCoefficent = 0.4f;
    float angularDragCoefficent = 0.4f;
    float buoyancyFactor = 0.001f;
    Ref<BoxCollider> box;
    float gravity = 0;
    std::vector<Ref<Rigidbody>> bodies;
    std::vector<Ref<GameObject>> objects;
    std::vector<Ref<FloatingObject>> markers;

    void Start() override;
    void FixedUpdate() override;
    void OnTriggerEnter(Collider& other) override;
    void OnTriggerExit(Collider& other) override;

    // World y of the volume's top.
    float WaterLine() const;
    // Share of a float area of height `areaHeight` centred at `y` below the
    // water line `waterLine`, 0 to 1.
    static float Submerged(float waterLine, float y, float areaHeight);
};

}  // namespace jv
