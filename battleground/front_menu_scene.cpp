#include "battleground/battle_scenes.h"
#include "shell/shell_scenes.h"

namespace jv {

void BuildFrontMenuScene() { BuildMainMenuScene(); }

}  // namespace jv
