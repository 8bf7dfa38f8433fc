#pragma once

#include <array>
#include <vector>

#include "platform/ui/widgets.h"
#include "shell/timed_match_controller.h"

namespace jv {

// The timed deathmatch: a hit tank is out for 2 s, comes back at its spawn
// behind a shield, and the shooter's seat scores. After 120 s the most
// hits win. Seating, countdown, clock and end are the shared ones; it
// never scores for a tournament, so the end buttons always come.
class TankDeathmatchController : public TimedMatchController {
public:
    TankDeathmatchController();

    // A respawn of entry 0..3 of ActivePlayers is scheduled.
    bool IsActive1 = false, IsActive2 = false, IsActive3 = false, IsActive4 = false;
    std::array<Ref<GameObject>, 4> LightAnimation;  // spawn lights
    std::array<Ref<GameObject>, 4> SpawnTransform;  // by entry of ActivePlayers
    std::array<Ref<Text>, 4> ColorText;  // scores in seat order
    std::array<int, 4> ColorCount{};     // hits scored per seat

    static constexpr float kMatchSeconds = 120;
    static constexpr float kOutSeconds = 2;        // a hit tank waits this long
    static constexpr float kLightSeconds = 1;      // the spawn light stays on after the return

    void Update() override;
    void FixedUpdate() override;

    void AddRed() { AddPoint(0); }
    void AddBlue() { AddPoint(1); }
    void AddGreen() { AddPoint(2); }
    void AddYellow() { AddPoint(3); }

    // "MM : SS" of whole seconds left, rounded to the nearest.
    static std::string ClockText(float secondsLeft) { return TimedMatchController::ClockText(secondsLeft, ClockRounding::Nearest); }

protected:
    void SetMoving(GameObject& piece, bool on) override;
    // The most hits win; nobody scoring is the tie, with no keys written.
    MatchResult DecideResult() override;
    bool PlaysForTournament() const override { return false; }

private:
    bool& IsActive(int entry) { return SeatField(entry, IsActive1, IsActive2, IsActive3, IsActive4); }
    void AddPoint(int seat);
    void CheckRespawn(int entry);
    void Active(int entry);
    void AnimOff(int entry);
};

}  // namespace jv
