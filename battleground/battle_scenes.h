#pragma once

namespace jv {

// "battleground": a single game of the player against the bots.
void BuildBattlegroundScene();
// "mainmenu": the party shell's front menu with the battleground's panels.
void BuildFrontMenuScene();

}  // namespace jv
