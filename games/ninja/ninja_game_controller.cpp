#include "games/ninja/ninja_game_controller.h"

#include "games/ninja/ninja_script.h"
#include "platform/engine/game_object.h"
#include "shell/box_spawn_points.h"
#include "shell/seats.h"

namespace jv {

namespace {
constexpr float kBoxPeriod = 3.5f;  // seconds between boxes
constexpr int kMostBoxes = 2;       // a box comes while at most this many are counted
}  // namespace

NinjaGameController::NinjaGameController() {
    botWay = BotWay::SeparateObject;
    Operation("SpawnWaves", &NinjaGameController::SpawnWaves);
    Operation("AddPoint", &NinjaGameController::AddPoint);
}

void NinjaGameController::Start() {
    SA = GetComponent<ShowAds>();
    MatchController::Start();
    // Points stays empty: a spawn point is free only once its box is taken.
}

void NinjaGameController::OnSeatsOccupied() {
    for (int k = 0; k < 4; ++k)
        if (static_cast<size_t>(k) < HealthLine.size())
            if (GameObject* line = HealthLine[static_cast<size_t>(k)].get())
                line->SetActive(SeatRoleFor(PlayerNumers, NeedBot, k) != SeatRole::Empty);
}

void NinjaGameController::MakeBot(GameObject& seatObject) {
    if (auto* n = seatObject.GetComponent<NinjaScript>()) n->BecomeBot();
}

void NinjaGameController::SetMoving(GameObject& piece, bool on) {
    if (auto* n = piece.GetComponent<NinjaScript>()) n->IsSMove = on;
}

void NinjaGameController::FixedUpdate() {
    if (IsStart) RocketTimer += Time::fixedDeltaTime();
}

void NinjaGameController::Update() {
    if (IsStart && RocketTimer >= kBoxPeriod && RocketBoxCount <= kMostBoxes) {
        RocketTimer = 0;
        RocketBoxCount += 1;
        boxToPlace = RocketBox;
        SpawnWaves();
    }
    if (RocketBoxCount <= 0) RocketBoxCount = 0;
    MatchController::Update();
}

void NinjaGameController::SpawnWaves() {
    const std::string placed = PlaceBoxAtFreePoint(Points, boxToPlace);
    if (placed.empty()) return;
    PointName = placed;
    if (AudioSource* s = Source.get()) s->PlayOneShot(SpawnSound);
}

void NinjaGameController::AddPoint() { FreeBoxPoint(Points, SpawnPosition, AddNewName); }

// The end is played at normal speed whatever slowed the match.
void NinjaGameController::OnGameOver() { World::Current().timeScale = 1; }

}  // namespace jv
