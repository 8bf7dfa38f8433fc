#pragma once

#include <vector>

#include "platform/engine/world.h"

namespace jv {

class ShapeRenderer;

// What is left of a sunk ship: it settles lower in the water, shrinks and
// fades, then goes.
class Sinking : public Component {
public:
    float LifeTime = 1.6f;

    void Update() override;

private:
    float age_ = 0;
    // The hull and bubbles, found once: a ruin gains no parts as it sinks.
    std::vector<Ref<ShapeRenderer>> looks_;
    bool looked_ = false;
};

}  // namespace jv
