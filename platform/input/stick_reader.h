#pragma once

#include <string>

#include "platform/engine/math.h"
#include "platform/engine/object.h"
#include "platform/input/input.h"

namespace jv {

// Reads a seat's two stick axes by name, as Input::GetAxis does, but finds
// the stick once instead of searching the scene on every read: a figure
// reads its axes every frame and every physics step.
class StickReader {
public:
    // (h, v); zero while no active stick carries the axis names.
    Vector2 Read(const std::string& horizontalAxis, const std::string& verticalAxis);

private:
    Ref<SeatStick> stick_;
};

}  // namespace jv
