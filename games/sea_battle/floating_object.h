#pragma once

#include "platform/engine/component.h"
#include "platform/engine/math.h"

namespace jv {

// Marks a 3D body that floats in a buoyancy volume: floatingArea.x is the
// width and .y the height of the part that displaces water.
class FloatingObject : public Component {
public:
    Vector3 floatingArea{1, 1, 0};
};

}  // namespace jv
