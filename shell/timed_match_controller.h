#pragma once

// A match on a clock: StartCoundownTimer (run when the match starts) sets
// the seconds left and repeats UpdateTimer every frame; every label of
// TimerText shows "MM : SS"; TimerSound plays once when 2 s or less are
// left; the match ends (IGameOver, the game's DecideResult) in the frame
// the clock runs out.
//
//     class BankgameController : public TimedMatchController {
//     public:
//         BankgameController() { matchSeconds = 85; time = 60; clockTicksAtStart = true; }
//         // its winner marks have their own names
//         bool& WinnerMark(int seat) override { return SeatField(seat, IsRedWin, IsBlueWin, IsGreenWin, IsYellowWin); }
//     protected:
//         MatchResult DecideResult() override { return ScoreRankedEnd(ColorCount); }
//     };
//
// A timed game that also ends otherwise (three goals) calls IGameOver
// itself; the clock then stands still.

#include <string>
#include <vector>

#include "platform/ui/widgets.h"
#include "shell/match_controller.h"

namespace jv {

class TimedMatchController : public MatchController {
public:
    TimedMatchController();

    // How the seconds left become whole seconds on the labels.
    enum class ClockRounding { Nearest, Down };

    float matchSeconds = 120;  // what StartCoundownTimer sets
    ClockRounding clockRounding = ClockRounding::Down;
    bool clockTicksAtStart = false;  // the first UpdateTimer runs at once, not a frame later

    float time = 120;  // seconds left
    std::vector<Ref<Text>> TimerText;
    AudioClip TimerSound;  // the last-seconds signal
    float CountDownSoundTimer = 2;

    static constexpr float kTimerPeriod = 0.01667f;
    static constexpr float kSignalSeconds = 2;

    void Update() override;

    void StartCoundownTimer();
    void UpdateTimer();

    // "MM : SS" of `secondsLeft`. Whole seconds are taken first, minutes and
    // seconds from them, so the label never reads "00 : 60".
    static std::string ClockText(float secondsLeft, ClockRounding rounding);

protected:
    bool EndsByElimination() const override { return false; }
    void OnStartGame() override { StartCoundownTimer(); }

private:
    void ShowClock();
    static long ClockSeconds(float secondsLeft, ClockRounding rounding);
    double elapsed_ = 0;  // clock seconds run, kept in double so 120 s end on the 7200th frame
    // The text is made again only when the whole second it shows changes.
    long shownSeconds_ = -1;
    ClockRounding shownRounding_ = ClockRounding::Down;
    std::string shownText_;
};

}  // namespace jv
