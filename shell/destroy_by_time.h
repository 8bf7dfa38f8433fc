#pragma once

#include "platform/engine/world.h"

namespace jv {

// Run-time copies (popups, effects) that clean up after themselves.
class DestroyByTime : public Component {
public:
    float LifeTime = 1.0f;
    void Start() override;
};

}  // namespace jv
