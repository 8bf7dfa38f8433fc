#include "games/sumo/sumo_game_controller.h"

#include "games/sumo/sumo_player.h"

namespace jv {

void SumoGameController::MakeBot(GameObject& seatObject) {
    if (auto* p = seatObject.GetComponent<SumoPlayer>()) p->IsAIPlayer = true;
}

void SumoGameController::SetMoving(GameObject& piece, bool on) {
    if (auto* p = piece.GetComponent<SumoPlayer>()) p->IsSMove = on;
}

}  // namespace jv
