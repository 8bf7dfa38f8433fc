#pragma once

#include <string>

#include "platform/engine/world.h"

namespace jv {

// The party menu. Match controllers set isOpenMap before returning so the
// menu reopens the right map picker (2 run, 3 tanks, 4 race).
class MenuController : public Component {
public:
    MenuController();
    static Ref<MenuController> instance;
    static Ref<GameObject> itemToUnlock;
    static int isOpenMap;

    void VideoRewarded();
};

}  // namespace jv
