#pragma once

#include <string>

namespace jv {

// The one line under the countdown that tells a new player what the game
// is about and how its control works; empty for a scene without one.
std::string HowToPlay(const std::string& scene);

}  // namespace jv
