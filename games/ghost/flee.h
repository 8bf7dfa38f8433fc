#pragma once

#include "platform/engine/world.h"
#include "platform/physics2d/physics2d.h"

namespace jv {

// The flee rule: full acceleration away from the target; once the target
// has stayed beyond panicDist for half a second, the figure also drifts
// toward the middle of the field.
class Flee : public Component {
public:
    float panicDist = 3.5f;
    bool decelerateOnStop = true;
    float maxAcceleration = 10;
    float timeToTarget = 0.1f;
    Ref<Rigidbody2D> rb;
    float MoveSpeed = 3;
    float RotationAngle = 0;
    float Timer = 0;

    void Awake() override;

    Vector3 GetSteering(Vector3 targetPosition);
    Vector3 GiveMaxAccel(Vector3 v) const;
};

}  // namespace jv
