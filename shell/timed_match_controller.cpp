/*
 * Runs a match's countdown and ends the match through IGameOver when it reaches zero.
 * StartCoundownTimer resets the clock and schedules UpdateTimer, which recomputes the time left
 * and refreshes the labels. Update works beside it on the same time field, playing the late signal
 * and catching a clock already at zero.
 */
#include "shell/timed_match_controller.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

namespace jv {

TimedMatchController::TimedMatchController() {
    Operation("StartCoundownTimer", &TimedMatchController::StartCoundownTimer);
    Operation("UpdateTimer", &TimedMatchController::UpdateTimer);
}

long TimedMatchController::ClockSeconds(float secondsLeft, ClockRounding rounding) {
    // Negative time counts as zero; 59.6 then gives 60 with Nearest and 59 with Down.
    const float left = std::max(0.0f, secondsLeft);
    return rounding == ClockRounding::Nearest ? std::lround(left) : static_cast<long>(std::floor(left));
}

std::string TimedMatchController::ClockText(float secondsLeft, ClockRounding rounding) {
    const long total = ClockSeconds(secondsLeft, rounding);
    char buf[32];
    std::snprintf(buf, sizeof buf, "%02ld : %02ld", total / 60, total % 60);
    return buf;
}

void TimedMatchController::ShowClock() {
    const long seconds = ClockSeconds(time, clockRounding);
    // The rounding is compared too, so switching it rebuilds the text.
    if (seconds != shownSeconds_ || clockRounding != shownRounding_ || shownText_.empty()) {
        shownText_ = ClockText(time, clockRounding);
        shownSeconds_ = seconds;
        shownRounding_ = clockRounding;
    }
    for (auto& label : TimerText)
        if (Text* t = label.get()) t->SetText(shownText_);
}

void TimedMatchController::StartCoundownTimer() {
    time = matchSeconds;
    elapsed_ = 0;
    ShowClock();
    if (clockTicksAtStart) UpdateTimer();
    // The name must match the one registered in the constructor.
    InvokeRepeating("UpdateTimer", kTimerPeriod, kTimerPeriod);
}

// Called once a frame, and a frame is always 1/60 s of game time: the
// seconds are true seconds at any frame rate of the desktop loop.
void TimedMatchController::UpdateTimer() {
    if (IsGameOver) return;
    elapsed_ += static_cast<double>(Time::deltaTime());
    // Derived from the running total, so a value written to time elsewhere is overwritten on the
    // next tick.
    time = static_cast<float>(static_cast<double>(matchSeconds) - elapsed_);
    if (time <= 0) {
        // End in the frame the clock runs out, not the frame after.
        time = 0;
        // Labels reach "00 : 00" before the end sequence starts.
        ShowClock();
        IGameOver();
        return;
    }
    ShowClock();
}

void TimedMatchController::Update() {
    if (time > 0 && time <= kSignalSeconds && !IsGameOver && CountDownSoundTimer >= 2) {
        if (AudioSource* s = Source.get()) s->PlayOneShot(TimerSound);
        CountDownSoundTimer = 0;
    }
    if (time <= 0 && !IsGameOver) {
        time = 0;
        IGameOver();
    }
    MatchController::Update();
}

}  // namespace jv
