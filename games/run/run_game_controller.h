#pragma once

#include <array>
#include <string>
#include <vector>

#include "games/run/scrolling_layer.h"
#include "platform/engine/animation.h"
#include "platform/engine/world.h"
#include "shell/match_controller.h"

namespace jv {

class PlayerScript;

// The obstacle run. Seating, the countdown and the end sequence are the
// contract's; the run adds the scrolling view, the finish line, and in cups
// mode waits until every runner has crossed the line or gone out, then
// scores finishers 3, 2, 1, 0 and the runners out 0, 1, 2, 3 in the order
// they went.
class RunGameController : public MatchController {
public:
    RunGameController();

    bool IsRedWin = false, IsBlueWin = false, IsGreenWin = false, IsYellowWin = false;
    int TournamentPlayerNumers = 0;
    int TournamentPlayerCount = 0;
    std::array<Ref<ScrollingLayer>, 2> FP;
    float Movespeed = 4.5f;
    Ref<GameObject> StartLaval;
    std::vector<Ref<Animation>> Anim;
    std::vector<Ref<Animation>> AnimList;
    Vector3 StartPos, EndPos;
    std::string FinishName;
    std::vector<std::string> names;
    std::vector<std::string> NamesLuser;
    std::vector<std::string> NamesWinner;

    // Once the view has stopped (at EndPos, or at the first finish), a
    // runner that has neither finished nor gone out this many seconds later
    // is stuck: runners are then put out one per frame, rearmost first,
    // until the match is decided. Without it a stuck runner would hold a
    // cups match open for ever.
    float StuckTimeout = 8.0f;
    float stuckTimer = 0;

    void Awake() override;
    void Update() override;
    void FixedUpdate() override;

    void StartGame();
    void MoveCamera();
    void FinishGame();
    void AddNameWinner(const std::string& name);
    void AddNameLuser(const std::string& name);
    void GetFinish();
    void TournamentCount();

    bool cupsEnded() const { return cupsEnded_; }
    bool& WinMark(int seat) { return SeatField(seat, IsRedWin, IsBlueWin, IsGreenWin, IsYellowWin); }
    bool& WinnerMark(int seat) override { return WinMark(seat); }

protected:
    void MakeBot(GameObject& runner) override;
    void SetMoving(GameObject& runner, bool on) override;
    void OnSeatsOccupied() override;
    bool OnEndReported() override;
    MatchResult DecideResult() override;
    void OnGameOver() override;

private:
    void DrawStartOrder();
    void SetLayerSpeeds(float far, float near);
    void PruneAnimList();
    bool Decided() const;
    void StuckCheck();
    bool cups() const;

    bool cameraMoving_ = false;  // MoveCamera has run
    bool cupsEnded_ = false;
    std::vector<Ref<GameObject>> standing_;  // runners stopped by the end
    bool everyoneStays_ = false;             // the end came at the finish line
};

}  // namespace jv
