#pragma once

namespace jv {

// A rectangle in world units into which a bot clamps its target.
struct Boundary {
    float Up = 0, Down = 0, Left = 0, Right = 0;
};

}  // namespace jv
