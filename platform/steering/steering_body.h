#pragma once

#include "platform/engine/component.h"
#include "platform/engine/math.h"
#include "platform/engine/object.h"
#include "platform/physics2d/physics2d.h"

namespace jv {

// The steering behaviours' view of a body: velocity, position and facing,
// whatever kind of body carries them. Here a 2D body; without one the
// wrapper only keeps the velocity it was given (nothing moves the object).
class SteeringBody : public Component {
public:
    void Awake() override;

    Vector3 velocity() const;
    void SetVelocity(Vector3 v);
    Vector3 position() const;
    // Facing about the screen axis, degrees.
    float rotationInDegrees() const;
    void SetRotation(float degrees);

private:
    Rigidbody2D* body() const { return body_.get(); }
    Ref<Rigidbody2D> body_;
    Vector3 ownVelocity_;
};

}  // namespace jv
