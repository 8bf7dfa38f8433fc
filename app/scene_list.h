#pragma once

namespace jv {
class World;
// Hands the layers above the shell to it: the games' catalogue and the
// tournament panels the party menu shows. RegisterGameScenes does it too.
void InstallGameParts();
// Registers every scene of the game in build-index order.
void RegisterGameScenes(World& world);
}  // namespace jv
