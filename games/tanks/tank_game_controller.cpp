#include "games/tanks/tank_game_controller.h"

#include "games/tanks/tank_ai.h"
#include "games/tanks/tank_script.h"
#include "platform/engine/game_object.h"

namespace jv {

namespace {
constexpr float kFirstPlaneMin = 4, kFirstPlaneMax = 7;  // seconds after the release
constexpr float kNextPlaneMin = 13, kNextPlaneMax = 18;
}  // namespace

TankGameController::TankGameController() {
    botWay = BotWay::SeparateObject;
    mapPicker = 3;  // back in the menu, the tank map picker opens
}

void TankGameController::OnSeatsOccupied() { RandomTimer = Random::Range(kFirstPlaneMin, kFirstPlaneMax); }

// Each seat piece has exactly one of them.
void SetTankMoving(GameObject& piece, bool on) {
    if (auto* human = piece.GetComponent<TankScript>()) human->IsSMove = on;
    else if (auto* bot = piece.GetComponent<TankAI>()) bot->IsSMove = on;
}

void TankGameController::Update() {
    // Planes, then the contract's end detection; once the match is over
    // IsStart stays clear and no plane comes.
    if (IsStart) SendPlanes();
    MatchController::Update();
}

void TankGameController::SendPlanes() {
    BonusTimer += Time::deltaTime();
    if (BonusTimer < RandomTimer) return;
    GameObject* from = PlaneStartPos[static_cast<size_t>(Random::Range(0, 2))].get();
    if (from && Plane) Instantiate(Plane, from->transform().position(), from->transform().rotation());
    RandomTimer = Random::Range(kNextPlaneMin, kNextPlaneMax);
    BonusTimer = 0;
}

}  // namespace jv
