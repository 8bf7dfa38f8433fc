#pragma once

#include "platform/engine/world.h"

namespace jv {

// A saw blade that turns about the screen axis.
class SawScript : public Component {
public:
    float RotationSpeed = 180;  // degrees per second
    void Update() override;
};

}  // namespace jv
