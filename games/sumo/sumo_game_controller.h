#pragma once

#include "shell/match_controller.h"

namespace jv {

// The plain match: elimination, seats as the contract has them. A bot seat
// is the seat's own wrestler with its bot flag set.
class SumoGameController : public MatchController {
protected:
    void MakeBot(GameObject& seatObject) override;
    void SetMoving(GameObject& piece, bool on) override;
};

}  // namespace jv
