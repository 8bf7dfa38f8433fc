#pragma once

#include <array>

#include "platform/ui/widgets.h"
#include "shell/timed_match_controller.h"

namespace jv {

// The bank: 85 s of carrying money bags into the seats' vaults, the most
// deliveries win. Seating, the countdown, the clock and the score-ranked end
// are the shell's; a bot seat is its own bot figure (AIPlayer), and each
// occupied seat gets its vault.
class BankgameController : public TimedMatchController {
public:
    BankgameController();

    std::array<Ref<GameObject>, 4> HomeObject;  // vaults (the chicken game: pens), seat order
    std::array<int, 4> TournamentArray{};       // the scores, highest first, at game over
    bool IsRedWin = false, IsBlueWin = false, IsGreenWin = false, IsYellowWin = false;
    std::array<int, 4> ColorCount{};            // deliveries per seat
    std::array<Ref<Text>, 4> ColorText;
    int RedValue = 0, BlueValue = 0, GreenValue = 0, YellowValue = 0;

    void Update() override;
    void FixedUpdate() override;
    bool& WinnerMark(int seat) override { return SeatField(seat, IsRedWin, IsBlueWin, IsGreenWin, IsYellowWin); }

protected:
    void SetMoving(GameObject& piece, bool on) override;
    void OnSeatsOccupied() override;
    MatchResult DecideResult() override;
};

}  // namespace jv
