#pragma once

#include <string>

#include "games/tanks/tank_level.h"

namespace jv {
class GameObject;
}

namespace jv {

enum class TankMode { Classic, Deathmatch };

// Physics layers of the tank scenes.
namespace tank_layers {
constexpr int kEffector = 8;  // shots: the bots' rays look through them
constexpr int kBonus = 9;     // boxes: shots fly over them
constexpr int kSky = 10;      // planes, drop markers and plane exits: they meet nothing else
constexpr int kTank = 11;     // what a turret's sensor looks for
}  // namespace tank_layers

// The classic elimination arenas, "TankMap1" to "TankMap8".
void BuildTankMap1();
void BuildTankMap2();
void BuildTankMap3();
void BuildTankMap4();
void BuildTankMap5();
void BuildTankMap6();
void BuildTankMap7();
void BuildTankMap8();
// The 120-second deathmatches, "TankDeathmatch1" and "TankDeathmatch2".
void BuildTankDeathmatch1();
void BuildTankDeathmatch2();

// The pieces every tank arena is made of, for the scenes of other modes
// (capture the flag builds its own on them).
namespace tank_parts {
void SetUpPhysics();
void BuildArena(const TankLevel& level);
// A seat's tank facing the arena's middle, in the seat's colour; a bot's
// (TankAI) is built inactive.
GameObject* BuildTank(int seat, bool bot, Vector2 at, TankMode mode);
GameObject* Point(const std::string& name, Vector2 at, float angle = 0);
}  // namespace tank_parts

// A tank scene on an arena (tests build their own arenas with it).
void BuildTankScene(const TankLevel& level, TankMode mode);
// Reads assets/<assetPath> and builds it. A broken file leaves a scene
// with a camera and no seats, and says why on stderr.
void BuildTankSceneFromFile(const std::string& assetPath, TankMode mode);

}  // namespace jv
