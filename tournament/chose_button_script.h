#pragma once

#include <string>
#include <vector>

#include "platform/engine/world.h"
#include "platform/ui/widgets.h"
#include "tournament/big_tournament.h"

namespace jv {

// A game button on a chooser panel: each press adds its game as the next
// match. Race, run and tank buttons draw a fresh map of their game on every
// press, so the same button pressed five times may give five maps.
class ChoseButtonScript : public Component {
public:
    ChoseButtonScript();
    std::string MyLevelName;
    Ref<Text> Mytext;  // the match number this button was last chosen for
    Ref<Text> PositionsText;  // every match number it was chosen for, "1·3·5"
    std::vector<int> Positions;
    Ref<BigTournament> BT;
    Ref<TournamentChooser> VSScript;  // the two-team chooser, for IsVS buttons
    bool IsRace = false, IsTanks = false, IsRun = false;
    bool IsVS = false;

    void MyButton();
    void FixedUpdate() override;

    static std::string DrawRaceMap();
    static std::string DrawRunMap();
    static std::string DrawTankMap();

private:
    TournamentChooser* Chooser() const;
    void ShowPositions();
};

}  // namespace jv
