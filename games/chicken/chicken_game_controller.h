#pragma once

#include "games/bank/bankgame_controller.h"

namespace jv {

// The bank's twin: 60 s of penning chickens, over at once when the 20th is
// penned.
class ChickenGameController : public BankgameController {
public:
    ChickenGameController() {
        matchSeconds = 60;
        time = 45;
    }

    int ChickenCount = 0;  // penned by all seats together

    static constexpr int kChickensToEnd = 20;

    void Update() override;
};

}  // namespace jv
