/*
 * Moves a chicken by alternating two countdowns in FixedUpdate: while standLeft_ is positive it
 * rests, the step that uses it up picks a goal, and the walk then lasts until the goal is reached
 * or walkLeft_ runs out, which starts the next rest.
 */
#include "games/chicken/chicken_wander.h"

#include <cmath>

#include "platform/engine/game_object.h"
#include "platform/physics2d/physics2d.h"

namespace jv {

namespace {
constexpr float kStrideMax = 2.0f;  // a chicken never sets off far
constexpr float kWalkGiveUp = 3.0f; // seconds: a chicken that is blocked stops and thinks again
}  // namespace

void ChickenWander::Start() {
    body_ = GetComponent<Rigidbody2D>();
    standLeft_ = Random::Range(0.0f, MaxStand);
}

void ChickenWander::PickSpot() {
    Vector2 here = transform().position2D();
    // Clamping keeps the goal inside Area: with Right at 3.2, a chicken at x = 2.5 that draws +1.5
    // aims for 3.2, not 4.0.
    goal_ = {Clamp(here.x + Random::Range(-kStrideMax, kStrideMax), Area.Left, Area.Right),
             Clamp(here.y + Random::Range(-kStrideMax, kStrideMax), Area.Down, Area.Up)};
    walkLeft_ = kWalkGiveUp;
}

void ChickenWander::FixedUpdate() {
    const float dt = Time::deltaTime();
    if (standLeft_ > 0) {
        standLeft_ -= dt;
        if (standLeft_ <= 0) PickSpot();
        return;
    }
    Vector2 here = transform().position2D();
    Vector2 d = goal_ - here;
    float dist = d.magnitude();
    walkLeft_ -= dt;
    if (dist < 0.02f || walkLeft_ <= 0) {
        standLeft_ = Random::Range(MinStand, MaxStand);
        return;
    }
    float step = Speed * dt;
    Vector2 next = dist <= step ? goal_ : here + d * (step / dist);
    // Its beak (up axis) leads.
    transform().SetAngle2D(std::atan2(-d.x, d.y) * kRad2Deg);
    if (Rigidbody2D* body = body_.get()) body->MovePosition(next);
    else transform().SetPosition2D(next);
}

}  // namespace jv
