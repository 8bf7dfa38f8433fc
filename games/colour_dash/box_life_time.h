#pragma once

#include "platform/engine/world.h"

namespace jv {

class ColorGameController;

// An untaken box goes after LifeTime seconds and frees its spawn point; a
// figure that takes it first destroys it, and this call goes with it.
class BoxLifeTime : public Component {
public:
    BoxLifeTime();

    float LifeTime = 8;
    Template StarEffect;
    bool isColorGame = false;
    bool isRocketBox = false;

    void Start() override;
    void DestroyObject();

private:
    Ref<ColorGameController> controller_;
};

}  // namespace jv
