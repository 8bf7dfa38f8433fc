#pragma once

#include <vector>

#include "shell/match_controller.h"

namespace jv {

// The ghost chase: the contract's elimination match, with the bots as
// separate figures (fleeing bot figures) and the first ghost let loose when
// play starts.
class GhostGameController : public MatchController {
public:
    GhostGameController();

    std::vector<Ref<GameObject>> GhostObject;

    // A caught seat steers its ghost with the same stick.
    bool ControlsOutliveSeats() const override { return true; }

protected:
    void SetMoving(GameObject& piece, bool on) override;
    void OnStartGame() override;
};

}  // namespace jv
