#pragma once

#include "platform/engine/world.h"

namespace jv {

// "TournamentScene": the four-seat scoreboard.
void BuildTournamentScene();

// The party menu's tournament panels, built hidden under `parent`; `menu` is
// the object whose back operations their back buttons call.
// The random roller: three fixed slots, or three drawn tank maps.
GameObject* BuildRandomRollerPanel(GameObject& parent, bool tanks);
// The five-match chooser.
GameObject* BuildBigTournamentPanel(GameObject& parent, GameObject& menu);

// Scene names on the fixed slots of the random roller, in match order.
inline constexpr const char* kRandomRollerScenes[] = {"Sumo", "Bumpercar", "ColorDash"};

}  // namespace jv
