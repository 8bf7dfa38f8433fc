#pragma once

namespace jv {

// The scene "Sumo": a round arena in the water, a few ice blocks, four
// wrestlers, the contract's panels and the main camera with the controller.
void BuildSumoScene();

}  // namespace jv
