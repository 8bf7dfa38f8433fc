#pragma once

#include "platform/engine/world.h"

namespace jv {

// Keeps a child upright while its parent turns: the world rotation it had
// when created is put back after every frame's movement.
class freezeRotationChild : public Component {
public:
    Quaternion rotation;
    void Awake() override;
    void LateUpdate() override;
};

}  // namespace jv
