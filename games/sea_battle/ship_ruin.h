#pragma once

#include "platform/engine/world.h"

namespace jv {

// What is left of a sunk ship: it settles lower in the water, shrinks and
// fades, then goes.
class Sinking : public Component {
public:
    float LifeTime = 1.6f;

    void Update() override;

private:
    float age_ = 0;
};

}  // namespace jv
