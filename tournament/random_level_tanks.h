#pragma once

#include "platform/engine/world.h"
#include "tournament/random_level.h"

namespace jv {

// A tank slot: draws one of the eight tank maps when its panel is shown.
// Slot 2 redraws after 1 s until it differs from slot 1, slot 3 after 2 s
// until it differs from both, so a tank tournament never repeats a map.
class RandomLevelTanks : public RandomLevel {
public:
    RandomLevelTanks();
    void OnEnable() override;
    void GetNewLevel();

private:
    void Draw();
    bool Repeats() const;
};

}  // namespace jv
