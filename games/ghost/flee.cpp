/*
 * Every path of GetSteering returns the same full push away from the target; distance and Timer
 * decide only whether the call also turns and moves the body toward the origin.
 */
#include "games/ghost/flee.h"

#include <algorithm>
#include <cmath>

#include "platform/engine/game_object.h"

namespace jv {

namespace {
constexpr float kCalmBeforeDrift = 0.5f;  // seconds beyond panicDist before the drift starts
}  // namespace

void Flee::Awake() { rb = GetComponent<Rigidbody2D>(); }

Vector3 Flee::GiveMaxAccel(Vector3 v) const { return v.normalized() * maxAcceleration; }

Vector3 Flee::GetSteering(Vector3 targetPosition) {
    Vector3 a = transform().position() - targetPosition;
    if (a.magnitude() <= panicDist) {
        Timer = 0;
        return GiveMaxAccel(a);
    }
    // Timer is not reset once the drift starts, so the drift goes on with every call until the
    // target is back within panicDist.
    Timer += Time::deltaTime();
    if (Timer < kCalmBeforeDrift) return GiveMaxAccel(a);

    float r1 = Random::Range(0.5f, 1.0f), r2 = Random::Range(0.5f, 1.0f);
    float s = Random::Range(MoveSpeed * std::min(r1, r2), MoveSpeed * std::max(r1, r2));
    RotationAngle = 0;
    Vector2 here = transform().position2D();
    transform().SetAngle2D(std::atan2(-here.y, -here.x) * kRad2Deg);
    float step = s * Time::fixedDeltaTime(), distance = here.magnitude();
    // The last step lands exactly on the origin, which also avoids dividing by a zero distance.
    Vector2 to = distance <= step ? Vector2{} : here - here * (step / distance);
    if (Rigidbody2D* body = rb.get()) body->MovePosition(to);
    else transform().SetPosition2D(to);
    return GiveMaxAccel(a);
}

}  // namespace jv
