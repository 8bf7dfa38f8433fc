#include "games/ghost/ghost_game_controller.h"

#include <cmath>

#include "games/colour_dash/color_player.h"
#include "games/ghost/steering_basics.h"

namespace jv {

GhostGameController::GhostGameController() { botWay = BotWay::SeparateObject; }

void GhostGameController::SetMoving(GameObject& piece, bool on) {
    if (auto* human = piece.GetComponent<ColorPlayer>()) human->IsSMove = on;
    else if (auto* bot = piece.GetComponent<SteeringBasics>()) bot->IsSMove = on;
}

void GhostGameController::OnStartGame() {
    if (GhostObject.empty() || !GhostObject[0]) return;
    GameObject& first = *GhostObject[0];
    first.SetActive(true);
    // It faces away from the middle, toward the seat it stands nearest to.
    // A ghost pushes along its facing while it turns to its prey: one that
    // always started facing right set off across the yard from the left
    // half, and Blue and Yellow were caught first twice as often as Red and
    // Green. Turned only once awake: its sheet keeps upright the world
    // rotation it wakes with.
    const Vector2 at = first.transform().position2D();
    first.transform().SetAngle2D(std::atan2(at.y, at.x) * kRad2Deg);
}

}  // namespace jv
