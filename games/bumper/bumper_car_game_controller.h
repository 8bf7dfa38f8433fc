#pragma once

#include <array>
#include <string>
#include <vector>

#include "platform/engine/world.h"
#include "platform/ui/widgets.h"
#include "shell/match_controller.h"

namespace jv {

// Last car standing around a four-sided arena. Seating, the countdown, the
// start and the elimination end are the contract's; bumper cars adds lives,
// the ball spawner, one knock-out per frame, the walls that close a side,
// and a place-points table of its own.
class BumperCarGameController : public MatchController {
public:
    BumperCarGameController();

    // The contract's IsRedTrue .. IsYellowTrue are no winner marks here:
    // each only keeps a knocked-out car from being listed twice.

    std::vector<Ref<GameObject>> Colliders;  // switched off at game over
    Template explosion;
    Template ball;
    std::array<Ref<GameObject>, 4> WallLines;  // seat order
    // Not seat order: Red 0, Blue 1, Yellow 2, Green 3.
    std::array<Ref<GameObject>, 4> PlayerLines;
    int RedCount = 5, BlueCount = 5, GreenCount = 5, YellowCount = 5;
    std::array<Ref<Text>, 4> CountText;
    std::array<std::string, 4> PlayerNames{"PlayerRed", "PlayerBlue", "PlayerGreen", "PlayerYellow"};
    float timer = 1.5f;
    int BallCount = 0;
    std::vector<Ref<GameObject>> launchPoints;
    bool IsRed = false, IsBlue = false, IsGreen = false, IsYellow = false;

    // PlayerLines index of each seat.
    static constexpr std::array<int, 4> kPlayerLineOfSeat{0, 1, 3, 2};

    void Update() override;

    void RedTeam() { BallInGoal(0); }
    void BlueTeam() { BallInGoal(1); }
    void GreenTeam() { BallInGoal(2); }
    void YellowTeam() { BallInGoal(3); }

    // The end's winner marks, which IsRedTrue .. IsYellowTrue are not.
    bool& WinnerMark(int seat) override { return winnerMarks_[static_cast<size_t>(seat & 3)]; }
    int& Lives(int seat) { return SeatField(seat, RedCount, BlueCount, GreenCount, YellowCount); }
    bool& KnockedOut(int seat) { return SeatField(seat, IsRed, IsBlue, IsGreen, IsYellow); }

protected:
    void MakeBot(GameObject& car) override;
    void SetMoving(GameObject& car, bool on) override;
    void OnSeatsOccupied() override;
    int PlacePoints(int occupiedSeats, int place) const override;
    // The arena's colliders go off with the end.
    void OnGameOver() override;

private:
    void BallInGoal(int seat);
    void SpawnBall();
    void KnockOutCheck();
    void KnockOut(int seat);
    std::array<bool, 4> winnerMarks_{};
};

}  // namespace jv
