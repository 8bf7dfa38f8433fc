#pragma once

#include <array>

#include "platform/engine/world.h"
#include "platform/physics2d/physics2d.h"
#include "platform/sense/sense.h"

namespace jv {

// A turret: fires two lasers every ShootTime. A turning turret swings
// towards the nearest tank its sensor has seen and fires a ShootTime after
// it first sees one.
class TurrelScript : public Component {
public:
    bool IsNeedRotation = false;
    Template LaserShot;
    std::array<Ref<GameObject>, 2> LaserTransform;
    Ref<Rigidbody2D> Puck;  // the target
    Vector3 targetPosition;
    float ShootTime = 2;
    Ref<GameObject> CheckTarget;  // carries the nearest-body sensor
    float ShhotTimer = 0;

    static constexpr float kTurnRate = 1.3f;  // slerp fraction per second of physics time

    void Update() override;
    void FixedUpdate() override;

private:
    Ref<Sense> eye_;  // CheckTarget's sensor
};

// A turret's sensor search: only tank hulls stand on the layer it looks at,
// so while no tank's hull (where Box2D has it, at any bonus scale) comes
// near the circle the answer is nothing, without asking the physics.
class TankRangeSearch final : public SenseSearch {
public:
    std::vector<Component*> Overlap(Vector3 centre, float radius, int layerMask) const override;
    static std::shared_ptr<const SenseSearch> Shared();
};

}  // namespace jv
