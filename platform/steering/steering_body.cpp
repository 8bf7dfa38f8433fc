#include "platform/steering/steering_body.h"

#include "platform/engine/game_object.h"

namespace jv {

void SteeringBody::Awake() { body_ = GetComponent<Rigidbody2D>(); }

Vector3 SteeringBody::velocity() const {
    if (Rigidbody2D* rb = body()) return rb->velocity();
    return ownVelocity_;
}

void SteeringBody::SetVelocity(Vector3 v) {
    if (Rigidbody2D* rb = body()) rb->SetVelocity(v.xy());
    else ownVelocity_ = v;
}

Vector3 SteeringBody::position() const { return transform().position(); }

float SteeringBody::rotationInDegrees() const { return transform().angle2D(); }

void SteeringBody::SetRotation(float degrees) {
    // The transform, not MoveRotation: the facing must read back at once,
    // the next steering call in this step turns from it.
    transform().SetAngle2D(degrees);
}

}  // namespace jv
