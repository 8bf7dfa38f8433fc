#pragma once

#include "platform/engine/world.h"

namespace jv {

// A background layer that moves itself right at Speed (units per second):
// against the scrolling view it drifts slowly, the far layer slower.
class ScrollingLayer : public Component {
public:
    float Speed = 0;
    void Update() override { transform().Translate({Speed * Time::deltaTime(), 0, 0}); }
};

}  // namespace jv
