#pragma once

#include "platform/engine/world.h"

namespace jv {

class ColorGameController;
class NinjaGameController;

// An untaken box goes after LifeTime seconds and frees its spawn point; a
// figure that takes it first destroys it, and this call goes with it.
class BoxLifeTime : public Component {
public:
    BoxLifeTime();

    float LifeTime = 8;
    Template StarEffect;
    bool isColorGame = false;
    bool isRocketBox = false;
    bool IsNinja = false;  // a ninja game's box: it reports to that controller

    void Start() override;
    void DestroyObject();

private:
    Ref<ColorGameController> controller_;
    Ref<NinjaGameController> ninjaController_;
};

}  // namespace jv
