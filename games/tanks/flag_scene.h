#pragma once

#include <string>

#include "games/tanks/tank_level.h"

namespace jv {

// The capture-the-flag arenas, "TankFlag1" to "TankFlag3".
void BuildTankFlag1();
void BuildTankFlag2();
void BuildTankFlag3();

// A capture-the-flag scene on an arena (tests build their own arenas).
void BuildFlagScene(const TankLevel& level);
// Reads assets/<assetPath> and builds it; a broken file leaves a scene with
// a camera and no tanks, and says why on stderr.
void BuildFlagSceneFromFile(const std::string& assetPath);

}  // namespace jv
