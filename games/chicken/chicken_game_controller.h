#pragma once

#include "games/bank/bankgame_controller.h"

namespace jv {

// The bank's twin: 60 s of penning chickens, over at once when the 20th is
// penned.
class ChickenGameController : public BankgameController {
public:
    ChickenGameController() { time = 45; }

    int ChickenCount = 0;  // penned by all seats together

    static constexpr int kChickensToEnd = 20;

protected:
    float MatchSeconds() const override { return 60; }
    // Exactly 20: the count is only ever raised one at a time.
    bool EndsEarly() const override { return ChickenCount == kChickensToEnd; }
};

}  // namespace jv
