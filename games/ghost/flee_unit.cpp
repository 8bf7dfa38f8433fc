#include "games/ghost/flee_unit.h"

#include "platform/engine/game_object.h"

namespace jv {

namespace {
// The point fled from lies 1.5 times as far from the middle as the ghost:
// a ghost near the middle pushes the figure outward less than one near a wall.
constexpr float kTargetScale = 1.5f;
}  // namespace

void FleeUnit::Start() {
    CheckTarget = GetComponent<ObjectSense>();
    steeringBasics = GetComponent<SteeringBasics>();
    flee = GetComponent<Flee>();
}

void FleeUnit::FixedUpdate() {
    if (ObjectSense* sense = CheckTarget.get()) Puck = sense->Puck;
    if (GameObject* p = Puck.get()) {
        target = p;
        everTargeted_ = true;
    }
    if (!everTargeted_) return;
    // A ghost that has gone keeps being fled from where it was last seen.
    if (GameObject* t = target.get()) lastTargetPosition_ = t->transform().position();
    Flee* rule = flee.get();
    SteeringBasics* base = steeringBasics.get();
    if (!rule || !base) return;
    // A stopped figure (the winner) stays stopped: the drift toward the
    // middle moves the body directly and would walk it on regardless.
    if (!base->IsSMove) {
        base->Steer({});
        return;
    }
    Vector3 a = rule->GetSteering(lastTargetPosition_ * kTargetScale);
    base->Steer(a);
    base->LookWhereYoureGoing();
}

}  // namespace jv
