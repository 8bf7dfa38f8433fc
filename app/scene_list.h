#pragma once

namespace jv {
class World;
// Registers every scene of the game in build-index order.
void RegisterGameScenes(World& world);
}  // namespace jv
