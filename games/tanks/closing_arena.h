#pragma once

#include "platform/engine/world.h"
#include "platform/render/shape_renderer.h"

namespace jv {

class MatchController;

// Sudden death of the classic match: 90 s after the release a red frame
// appears at the arena's edge and closes in on its middle; a tank the frame
// passes is out as if hit. A match of tanks that cannot find each other
// still ends.
class ClosingArena : public Component {
public:
    static constexpr float kStartAfter = 90;    // seconds after the release
    static constexpr float kCloseSeconds = 45;  // from the edge to the middle

    Ref<MatchController> Match;
    Vector2 FullSize{1, 1};   // the arena's floor
    Ref<ShapeRenderer> Frame;  // the closing frame, shown once it moves
    float SinceRelease = 0;

    void Update() override;

    // Half the frame's size at a time after the release (the full arena before).
    Vector2 HalfSizeAt(float sinceRelease) const;
};

}  // namespace jv
