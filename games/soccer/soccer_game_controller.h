#pragma once

#include <array>
#include <vector>

#include "platform/ui/widgets.h"
#include "shell/timed_match_controller.h"

namespace jv {

// Two against two on a 2-minute clock: team Red (Red and Yellow) against
// team Blue (Blue and Green), first to three goals. One person plays
// against a single bot for team Blue. The clock, the warning and the end
// sequence are the shared ones; soccer adds its own seating, the kick-off,
// the goals and the two-team result for the two-team scoreboard.
class SoccerGameController : public TimedMatchController {
public:
    SoccerGameController();

    std::array<Ref<GameObject>, 2> GoalAnimation;  // 0 Red scored, 1 Blue scored
    int RedGoals = 0, BlueGoals = 0;
    std::vector<Ref<Text>> RedGoalsText, BlueGoalsText;
    // 0 Red, 1 Blue (and the bot), 2 Green, 3 Yellow, 4 the ball.
    std::array<Vector3, 5> KickOffSpots{};
    Ref<GameObject> BallObject;
    AudioClip GoalSound, ReferiSound;
    int ActiveP = 0;
    Ref<GameObject> AiPlayer;

    static constexpr int kGoalsToWin = 3;

    void Awake() override;

    void KickOff();
    void Referi();
    void RedGoal() { Goal(0); }
    void BlueGoal() { Goal(1); }

protected:
    void SetMoving(GameObject& player, bool on) override;
    void OnSeatsOccupied() override;
    void OnStartGame() override;
    MatchResult DecideResult() override { return TwoTeamEnd(RedGoals, BlueGoals, true); }

private:
    void Goal(int team);
};

}  // namespace jv
