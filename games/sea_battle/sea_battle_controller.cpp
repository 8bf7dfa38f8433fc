/*
 * Keeps four seat scores on top of the shared timed match. Cannon balls change them through named
 * operations, the physics step writes them to the labels, and the end of the match ranks them.
 * ColorCount is the source; the colour values and the sorted array are copies.
 */
#include "games/sea_battle/sea_battle_controller.h"

#include <algorithm>
#include <functional>
#include <string>

#include "games/sea_battle/sea_battle_player.h"

namespace jv {

SeaBattleController::SeaBattleController() {
    matchSeconds = 60;
    time = 60;
    botWay = BotWay::SeparateObject;
    // These names must match the strings the cannon ball builds, a prefix, a seat key and "Point".
    Operation("AddRedPoint", &SeaBattleController::AddRedPoint);
    Operation("AddBluePoint", &SeaBattleController::AddBluePoint);
    Operation("AddGreenPoint", &SeaBattleController::AddGreenPoint);
    Operation("AddYellowPoint", &SeaBattleController::AddYellowPoint);
    Operation("DeleteRedPoint", &SeaBattleController::DeleteRedPoint);
    Operation("DeleteBluePoint", &SeaBattleController::DeleteBluePoint);
    Operation("DeleteGreenPoint", &SeaBattleController::DeleteGreenPoint);
    Operation("DeleteYellowPoint", &SeaBattleController::DeleteYellowPoint);
}

void SeaBattleController::Awake() {
    TimedMatchController::Awake();
    // Copies the scene's bots to the inherited list, keeping their order: element 0 is seat 1's
    // bot.
    AIPlayer.assign(AiPlayer.begin(), AiPlayer.end());
}

void SeaBattleController::SetMoving(GameObject& catapult, bool on) {
    // Switching this off also makes a human's drawn, loaded sling fire on its next update, while a
    // bot stops aiming.
    if (auto* p = catapult.GetComponent<SeaBattlePlayer>()) p->IsSMove = on;
}

void SeaBattleController::OnSeatsOccupied() {
    if (AudioSource* s = Source.get()) s->SetVolume(0.8f);
}

MatchResult SeaBattleController::DecideResult() {
    // Sorts a copy, since ColorCount must stay in seat order: 2, 5, -1, 3 becomes 5, 3, 2, -1
    // here.
    TournamentArray.assign(ColorCount.begin(), ColorCount.end());
    std::sort(TournamentArray.begin(), TournamentArray.end(), std::greater<int>());
    return ScoreRankedEnd(ColorCount);
}

void SeaBattleController::Update() {
    RedValue = ColorCount[0];
    BlueValue = ColorCount[1];
    GreenValue = ColorCount[2];
    YellowValue = ColorCount[3];
    TimedMatchController::Update();
}

void SeaBattleController::FixedUpdate() {
    for (int k = 0; k < 4; ++k)
        if (Text* t = ColorText[static_cast<size_t>(k)].get()) t->SetText(std::to_string(ColorCount[static_cast<size_t>(k)]));
}

}  // namespace jv
