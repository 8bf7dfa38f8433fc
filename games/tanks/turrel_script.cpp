/*
 * The physics step picks the target and turns the turret, while the frame update fires on a timer,
 * using the target the last physics step left in Puck.
 */
#include "games/tanks/turrel_script.h"

#include <cmath>

#include "platform/sense/sense.h"
#include "platform/engine/game_object.h"

namespace jv {

void TurrelScript::Update() {
    ShhotTimer += Time::deltaTime();
    // The timer keeps running while a turning turret has no target, so one that has waited past
    // ShootTime fires as soon as a target appears.
    if (ShhotTimer < ShootTime || (IsNeedRotation && !Puck)) return;
    for (auto& muzzle : LaserTransform) {
        if (!LaserShot || !muzzle) continue;
        // Named after the turret: its lasers pass through it and credit nobody.
        World::Current().Instantiate(LaserShot, muzzle->transform().position(), muzzle->transform().rotation(),
                                     nullptr, gameObject().name);
    }
    ShhotTimer = 0;
}

void TurrelScript::FixedUpdate() {
    if (!IsNeedRotation) return;
    Sense* sense = CheckTarget ? CheckTarget->GetComponent<Sense>() : nullptr;
    Puck = sense ? sense->Puck : Ref<Rigidbody2D>();
    Rigidbody2D* target = Puck.get();
    if (!target) return;
    targetPosition = target->transform().position();
    Vector3 to = targetPosition - transform().position();
    float a = std::atan2(to.y, to.x) * kRad2Deg;
    // A fraction of the remaining angle, not a fixed speed: a 0.02 s step closes 1.3 * 0.02 = 2.6%
    // of it, so the swing slows as it lines up.
    transform().SetRotation(Quaternion::Slerp(transform().rotation(), Quaternion::Z(a), Time::deltaTime() * kTurnRate));
}

}  // namespace jv
