#include "games/soccer/stick_reader.h"

#include "platform/engine/game_object.h"
#include "platform/engine/world.h"

namespace jv {

Vector2 StickReader::Read(const std::string& horizontalAxis, const std::string& verticalAxis) {
    if (!stick_)
        for (SeatStick* s : World::Current().FindObjectsOfType<SeatStick>())
            if (s->horizontalAxis == horizontalAxis && s->verticalAxis == verticalAxis) stick_ = s;
    SeatStick* s = stick_.get();
    // An inactive stick reads as at rest, as the axes by name do.
    if (!s || !s->isActiveAndEnabled()) return {0, 0};
    return Input::System().SeatStickValue(s->seat);
}

}  // namespace jv
