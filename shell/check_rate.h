#pragma once

#include "platform/engine/world.h"

namespace jv {

// Counts the player's visits to its scene until the rate prompt is due:
// "RateCount" 0 and 1 count up, 2 stays due, 3 (rated or refused) stops.
class CheckRate : public Component {
public:
    int RateCount = 0;
    void Awake() override;
    void Start() override;
};

}  // namespace jv
