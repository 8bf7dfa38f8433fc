#include "games/tanks/tank_script.h"

#include "platform/engine/game_object.h"

namespace jv {

namespace {
constexpr float kRecoilAfter = 0.15f;  // driving at least this long, a shot pushes the tank back
}  // namespace

TankScript::TankScript() {
    Operation("PressButton", &TankScript::PressButton);
    Operation("ButtonUp", &TankScript::ButtonUp);
    Operation("PlayerButton", &TankScript::PlayerButton);
}

void TankScript::PressButton() {
    if (IsSMove) IsRotation = false;
}

// Not gated by IsSMove: a tank still driving when the match ends stops
// turning-and-driving only when its player lets go.
void TankScript::ButtonUp() {
    IsRotation = true;
    MoveTimer = 0;
}

void TankScript::PlayerButton() {
    if (!IsSMove) return;
    // Without a bullet the tap only reverses the turn.
    if (LaserRuns() || BulletCount > 0) IsShoot = true;
    ReverseTurn();
}

void TankScript::AfterShot(float dt) {
    if (MoveTimer >= kRecoilAfter) transform().Translate(transform().right() * (-Movespeed * dt));
}

}  // namespace jv
