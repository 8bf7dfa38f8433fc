#pragma once

#include <array>
#include <vector>

#include "platform/engine/animation.h"
#include "platform/ui/widgets.h"
#include "shell/timed_match_controller.h"

namespace jv {

// Forty seconds around the mystery box, whose face flips every 0.2 s
// between +1, +2, +3, +5 and a bomb worth -5. A boxer's punch that reaches
// its pad takes the face showing for its seat, and the box locks for 0.8 s.
// The end is the shared score-ranked one; box writes a tie's zeros only in
// cups mode.
class BoxGameController : public TimedMatchController {
public:
    BoxGameController();

    std::vector<int> TournamentArray;
    float PressTimer = 0;
    std::array<Ref<GameObject>, 4> BoxLight;
    bool PressButton = true;  // the box is locked
    int PressCount = 0;       // the seat whose take is being handled
    AudioClip CoinSound, BombSound;
    std::array<Ref<GameObject>, 5> Img;  // +1, +2, +3, +5, the bomb
    Template ScorePopup;
    int BlockCount = 1;
    bool IsBomb = false;
    Ref<Animation> Anim;
    std::array<int, 4> ColorCount{};
    std::array<Ref<Text>, 4> ColorText;
    int RedValue = 0, BlueValue = 0, GreenValue = 0, YellowValue = 0;

    static constexpr float kFaceEvery = 0.2f;
    static constexpr float kLockAfterTake = 0.8f;
    // The face values by draw, 1 to 5.
    static constexpr std::array<int, 5> kFaceValue{1, 2, 3, 5, -5};

    bool& WinnerMark(int seat) override { return SeatField(seat, IsRedWin, IsBlueWin, IsGreenWin, IsYellowWin); }
    bool IsRedWin = false, IsBlueWin = false, IsGreenWin = false, IsYellowWin = false;

    void Update() override;
    void FixedUpdate() override;

    void BoxButton();
    void BoxPlay();
    // Shows face `draw` (1 to 5) and makes it the one a take gets.
    void ShowFace(int draw);

protected:
    void MakeBot(GameObject& boxer) override;
    void SetMoving(GameObject& boxer, bool on) override;
    void OnSeatsOccupied() override;
    void OnStartGame() override;
    MatchResult DecideResult() override;
};

}  // namespace jv
