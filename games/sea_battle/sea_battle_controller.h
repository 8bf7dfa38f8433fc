#pragma once

#include <array>
#include <vector>

#include "platform/ui/widgets.h"
#include "shell/timed_match_controller.h"

namespace jv {

// Sixty seconds of catapults against passing ships. A ball that sinks a
// ship of another colour earns its seat a point, one that sinks a ship of
// its own colour costs one, with no floor. The clock and the score-ranked
// end are the shared ones; the balls call the point operations by name.
class SeaBattleController : public TimedMatchController {
public:
    SeaBattleController();

    std::vector<int> TournamentArray;
    bool IsRedWin = false, IsBlueWin = false, IsGreenWin = false, IsYellowWin = false;
    std::array<int, 4> ColorCount{};
    std::array<Ref<Text>, 4> ColorText;
    std::array<Ref<GameObject>, 3> AiPlayer;  // element k-1 is the bot catapult of seat k
    int RedValue = 0, BlueValue = 0, GreenValue = 0, YellowValue = 0;

    bool& WinnerMark(int seat) override { return SeatField(seat, IsRedWin, IsBlueWin, IsGreenWin, IsYellowWin); }
    int& Score(int seat) { return SeatField(seat, ColorCount[0], ColorCount[1], ColorCount[2], ColorCount[3]); }

    void Awake() override;
    void Update() override;
    void FixedUpdate() override;

    // A ball still in flight when the clock runs out may sink a ship, but
    // the scores stand as the banners showed them.
    void AddRedPoint() { Change(0, 1); }
    void AddBluePoint() { Change(1, 1); }
    void AddGreenPoint() { Change(2, 1); }
    void AddYellowPoint() { Change(3, 1); }
    void DeleteRedPoint() { Change(0, -1); }
    void DeleteBluePoint() { Change(1, -1); }
    void DeleteGreenPoint() { Change(2, -1); }
    void DeleteYellowPoint() { Change(3, -1); }

protected:
    void Change(int seat, int by) {
        if (!IsGameOver) Score(seat) += by;
    }
    void SetMoving(GameObject& catapult, bool on) override;
    void OnSeatsOccupied() override;
    MatchResult DecideResult() override;
};

}  // namespace jv
