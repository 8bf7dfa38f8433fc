#include "app/scene_list.h"

#include "platform/engine/world.h"

namespace jv {

void RegisterGameScenes(World& world) {
    (void)world;
}

}  // namespace jv
