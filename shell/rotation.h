#pragma once

#include "platform/engine/world.h"

namespace jv {

// Spins its object about its own axes, Axis degrees per second.
class Rotation : public Component {
public:
    Vector3 Axis{0, 1, 0};
    void Update() override;
};

}  // namespace jv
