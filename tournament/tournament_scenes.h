#pragma once

#include "platform/engine/world.h"

namespace jv {

// "TournamentScene": the four-seat scoreboard.
void BuildTournamentScene();
// "TournamentSceneVS": the two-team scoreboard.
void BuildTournamentSceneVS();

// The party menu's tournament panels, built hidden under `parent`; `menu` is
// the object whose back operations their back buttons call.
// The random roller: three fixed slots, or three drawn tank maps.
GameObject* BuildRandomRollerPanel(GameObject& parent, bool tanks);
// The five-match chooser.
GameObject* BuildBigTournamentPanel(GameObject& parent, GameObject& menu);
// The two-team chooser: soccer and the flag maps, three matches.
GameObject* BuildVsTournamentPanel(GameObject& parent, GameObject& menu);

// Scene names on the fixed slots of the random roller, in match order, and
// the names its cards show. Only games of this build: a slot whose scene is
// missing would leave the tournament stuck on its scoreboard.
inline constexpr const char* kRandomRollerScenes[] = {"Sumo", "Bumpercar", "SampleScene"};
inline constexpr const char* kRandomRollerCaptions[] = {"相扑", "碰碰车", "障碍跑"};

}  // namespace jv
