#pragma once

#include <functional>

#include "platform/engine/world.h"
#include "platform/water/water_surface.h"

namespace jv {

// Tap the screen to splash the water, or to drop a floating piece into it.
class WaterTester : public Component {
public:
    Ref<WaterSurface> water;
    float force = 3;
    int size = 2;
    Template piece;  // may be empty: then a tap splashes the surface

    // Where the primary pointer went down this frame, in reference pixels
    // (1920 by 1080, y down), if it did. The desktop window sets it; the
    // headless runner has no pointer.
    static std::function<bool(Vector2&)> PointerDown;

    void Update() override;
    // A tap at a world point on the water's plane.
    void Tap(Vector3 worldPoint);
};

}  // namespace jv
