/*
 * Drives a car along its current up axis, set anew each frame.
 */
#include "games/bank/street_car_script.h"

#include "platform/engine/game_object.h"

namespace jv {

void StreetCarScript::Start() {
    Rigidbody2D* body = GetComponent<Rigidbody2D>();
    // With any other body type body_ stays empty and Update moves the transform.
    if (body && body->bodyType() == RigidbodyType2D::Kinematic) body_ = body;
}

void StreetCarScript::Update() {
    Vector3 step = transform().up() * Speed;
    if (Rigidbody2D* body = body_.get()) body->SetVelocity(step.xy());
    else transform().Translate(step * Time::deltaTime());
}

}  // namespace jv
