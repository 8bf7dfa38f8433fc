#pragma once

#include "platform/engine/world.h"

namespace jv {

// The "+N" of a cash-in: its child "Text" label floats up from where the
// popup was placed in the field and fades.
class ScorePopup : public Component {
public:
    float LifeTime = 1.0f;
    float RiseSpeed = 1.2f;  // world units per second

    void Start() override;
    void Update() override;

private:
    void PlaceLabel();
    float age_ = 0;
};

}  // namespace jv
