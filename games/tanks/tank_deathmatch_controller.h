#pragma once

#include <array>
#include <vector>

#include "platform/ui/widgets.h"
#include "shell/match_controller.h"

namespace jv {

// The timed deathmatch: a hit tank is out for 2 s, comes back at its spawn
// behind a shield, and the shooter's seat scores. After 120 s the most
// hits win. Seating and countdown are the contract's; the end is its own
// and always shows the end buttons, even in a tournament.
class TankDeathmatchController : public MatchController {
public:
    TankDeathmatchController();

    // A respawn of entry 0..3 of ActivePlayers is scheduled.
    bool IsActive1 = false, IsActive2 = false, IsActive3 = false, IsActive4 = false;
    std::array<Ref<GameObject>, 4> LightAnimation;  // spawn lights
    std::array<Ref<GameObject>, 4> SpawnTransform;  // by entry of ActivePlayers
    float time = kMatchSeconds;  // left
    std::vector<Ref<Text>> TimerText;
    std::array<Ref<Text>, 4> ColorText;  // scores in seat order
    std::array<int, 4> ColorCount{};     // hits scored per seat
    AudioClip TimerSound;                // two seconds left
    float CountDownSoundTimer = 2;

    static constexpr float kMatchSeconds = 120;
    static constexpr float kOutSeconds = 2;        // a hit tank waits this long
    static constexpr float kLightSeconds = 1;      // the spawn light stays on after the return
    static constexpr float kTimerPeriod = 0.01667f;

    void Update() override;
    void FixedUpdate() override;

    void StartCoundownTimer();
    void UpdateTimer();
    void AddRed() { AddPoint(0); }
    void AddBlue() { AddPoint(1); }
    void AddGreen() { AddPoint(2); }
    void AddYellow() { AddPoint(3); }
    void GameOver();

    // "MM : SS" of whole seconds left.
    static std::string ClockText(float secondsLeft);

protected:
    bool EndsByElimination() const override { return false; }
    void SetMoving(GameObject& piece, bool on) override;
    void OnStartGame() override { StartCoundownTimer(); }

private:
    bool& IsActive(int entry);
    void AddPoint(int seat);
    void CheckRespawn(int entry);
    void Active(int entry);
    void AnimOff(int entry);
    void ShowClock();
    bool ended_ = false;
    double elapsed_ = 0;  // clock seconds run, kept in double so 120 s end on the 7200th frame
};

}  // namespace jv
