#pragma once

namespace jv {

// "BoxGame": the mystery box in the middle, a boxer and its button pad in
// front of each seat's corner.
void BuildBoxGameScene();

}  // namespace jv
