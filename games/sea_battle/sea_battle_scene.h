#pragma once

namespace jv {

// "SeaBattle": a catapult on a pier in each seat's corner, ships sailing an
// S-shaped route through the middle, and the surf with its floating barrels.
void BuildSeaBattleScene();

}  // namespace jv
