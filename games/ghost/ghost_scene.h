#pragma once

namespace jv {

// The scene "Ghost": a walled yard with a few gravestones, four human
// figures and three fleeing bot figures, the first ghost near the middle, the
// contract's panels and the main camera with the controller.
void BuildGhostScene();

}  // namespace jv
