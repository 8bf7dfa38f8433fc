#pragma once

#include "platform/engine/world.h"

namespace jv {

// A hazard that slides to and fro along `travel` from where it starts,
// through the corners where a brawl piles up, so pinned ninjas are struck
// afresh rather than resting against it.
class HazardSweep : public Component {
public:
    Vector3 travel{0, 4, 0};  // the farthest it goes either way
    float period = 6;        // seconds for a full sweep there and back
    bool randomStart = true;  // starts at a random point of its sweep

    void Start() override;
    void FixedUpdate() override;

private:
    Vector3 home_;
    double time_ = 0;
};

}  // namespace jv
