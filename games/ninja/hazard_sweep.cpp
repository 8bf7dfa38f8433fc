/*
 * Moves its object on a sine around the position it had at Start.
 */
#include "games/ninja/hazard_sweep.h"

#include <cmath>

#include "platform/engine/game_object.h"

namespace jv {

void HazardSweep::Start() {
    home_ = transform().position();
    if (randomStart) time_ = Random::Range(0.0f, period);
}

void HazardSweep::FixedUpdate() {
    time_ += Time::fixedDeltaTime();
    // With period 6, 1.5 s gives phase 1 and 3 s gives 0.
    const float phase = static_cast<float>(std::sin(2 * 3.14159265358979 * time_ / period));
    transform().SetPosition(home_ + travel * phase);
}

}  // namespace jv
