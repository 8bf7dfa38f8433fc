#pragma once

namespace jv {

// The scene "ColorDash": a walled floor of paintable blocks, box spawn
// points, four seat figures and three bot figures, the clock and the score
// labels, the contract's panels and the main camera with the controller.
void BuildColorDashScene();

}  // namespace jv
