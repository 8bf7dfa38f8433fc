/*
 * Starts and stops a figure through the IsSMove flag of whichever movement component it carries,
 * and wakes the first ghost.
 */
#include "games/ghost/ghost_game_controller.h"

#include "games/colour_dash/color_player.h"
#include "games/ghost/steering_basics.h"

namespace jv {

GhostGameController::GhostGameController() { botWay = BotWay::SeparateObject; }

void GhostGameController::SetMoving(GameObject& piece, bool on) {
    if (auto* human = piece.GetComponent<ColorPlayer>()) human->IsSMove = on;
    else if (auto* bot = piece.GetComponent<SteeringBasics>()) bot->IsSMove = on;
}

void GhostGameController::OnStartGame() {
    // With an empty list or a null first entry, no ghost is woken.
    if (!GhostObject.empty() && GhostObject[0]) GhostObject[0]->SetActive(true);
}

}  // namespace jv
