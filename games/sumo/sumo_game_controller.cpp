#include "games/sumo/sumo_game_controller.h"

#include "games/sumo/sumo_player.h"
#include "platform/physics2d/physics2d.h"

namespace jv {

void SumoGameController::MakeBot(GameObject& seatObject) {
    if (auto* p = seatObject.GetComponent<SumoPlayer>()) p->IsAIPlayer = true;
}

void SumoGameController::SetMoving(GameObject& piece, bool on) {
    if (auto* p = piece.GetComponent<SumoPlayer>()) p->IsSMove = on;
    // Stopping the winner means its body too: the shove that won often
    // carries it on, and it would slide into the water under its own banner.
    if (!on)
        if (auto* rb = piece.GetComponent<Rigidbody2D>()) {
            rb->SetVelocity({0, 0});
            rb->SetAngularVelocity(0);
        }
}

}  // namespace jv
