/*
 * Keeps the score of a bank match on top of the timed match base class. Deliveries are counted per
 * seat in ColorCount, which the labels show at each fixed step and which decides the ranking at
 * the end.
 */
#include "games/bank/bankgame_controller.h"

#include <algorithm>
#include <functional>

#include "games/bank/chikken_player.h"
#include "platform/engine/game_object.h"
#include "platform/physics2d/physics2d.h"

namespace jv {

BankgameController::BankgameController() {
    botWay = BotWay::SeparateObject;
    matchSeconds = 85;
    time = 60;
}

void BankgameController::SetMoving(GameObject& piece, bool on) {
    if (auto* p = piece.GetComponent<ChikkenPlayer>()) p->IsSMove = on;
    // Clearing the velocity matters because a body would otherwise coast on until its drag stopped
    // it.
    if (!on)
        if (auto* body = piece.GetComponent<Rigidbody2D>()) body->SetVelocity({0, 0});
}

void BankgameController::OnSeatsOccupied() {
    // A vault is active only when its seat has a role, so an empty seat has no place to score.
    for (int k = 0; k < 4; ++k)
        if (GameObject* home = HomeObject[static_cast<size_t>(k)].get())
            home->SetActive(SeatRoleFor(PlayerNumers, NeedBot, k) != SeatRole::Empty);
    if (AudioSource* s = Source.get()) s->SetVolume(0.8f);
}

void BankgameController::FixedUpdate() {
    for (size_t k = 0; k < 4; ++k)
        if (Text* t = ColorText[k].get()) t->SetText(std::to_string(ColorCount[k]));
}

void BankgameController::Update() {
    // Copied before the base update, so that code run from it sees the current counts.
    RedValue = ColorCount[0];
    BlueValue = ColorCount[1];
    GreenValue = ColorCount[2];
    YellowValue = ColorCount[3];
    TimedMatchController::Update();
}

MatchResult BankgameController::DecideResult() {
    // Sorts a copy, because ColorCount must stay in seat order for the ranking: {2, 5, 0, 3} gives
    // {5, 3, 2, 0} here.
    TournamentArray = ColorCount;
    std::sort(TournamentArray.begin(), TournamentArray.end(), std::greater<int>());
    return ScoreRankedEnd(ColorCount);
}

}  // namespace jv
