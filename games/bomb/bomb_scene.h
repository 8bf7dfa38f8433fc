#pragma once

namespace jv {

// The scene "BomberGame": a walled square, four human figures and three bot
// figures, the bomb patterns, the contract's panels and the main camera
// with the controller.
void BuildBomberGameScene();

}  // namespace jv
