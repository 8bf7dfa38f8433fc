#pragma once

#include "platform/engine/world.h"

namespace jv {

// A car drives straight along its up axis, moved directly: nothing on the
// field slows it.
class StreetCarScript : public Component {
public:
    float Speed = 4;
    void Update() override;
};

}  // namespace jv
