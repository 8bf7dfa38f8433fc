/*
 * Finds the active stick that carries either axis name, keeps it between reads, and searches the
 * scene again only when the kept stick is gone or inactive.
 */
#include "platform/input/stick_reader.h"

#include "platform/engine/world.h"

namespace jv {

Vector2 StickReader::Read(const std::string& horizontalAxis, const std::string& verticalAxis) {
    if (horizontalAxis.empty() && verticalAxis.empty()) return {};
    SeatStick* s = stick_.get();
    if (!s || !s->isActiveAndEnabled()) {
        s = nullptr;
        for (SeatStick* candidate : World::Current().FindObjectsOfType<SeatStick>())
            if (candidate->isActiveAndEnabled() &&
                (candidate->horizontalAxis == horizontalAxis || candidate->verticalAxis == verticalAxis)) {
                s = candidate;
                break;
            }
        stick_ = s;
        if (!s) return {};
    }
    Vector2 value = Input::System().SeatStickValue(s->seat);
    // A name the kept stick does not carry reads as zero, so one reader serves one pair of names.
    return {s->horizontalAxis == horizontalAxis ? value.x : 0.0f, s->verticalAxis == verticalAxis ? value.y : 0.0f};
}

}  // namespace jv
