#pragma once

#include <array>
#include <string>

#include "shell/match_controller.h"

namespace jv {

// Three laps round a track. Seating, the countdown, the start and the end
// sequence are the contract's (a bot seat is a separate bot car). The race
// ends at the finish line instead of by elimination: a single match at the
// first car home; a cups race when every car is home, scored by the
// finishing order. The knockout race ("GameMode" 1) explodes the last car
// to reach the finish at the end of laps 1 and 2 until two are left.
class RaceGameController : public MatchController {
public:
    RaceGameController();

    static constexpr float kResetListDelay = 0.2f;

    // The contract's IsRedTrue .. IsYellowTrue are not used here.
    bool IsRedWin = false, IsBlueWin = false, IsGreenWin = false, IsYellowWin = false;
    std::string PlayerName;  // the car whose finish arrival is being handled
    std::array<Ref<GameObject>, 4> PlayerJoystick;
    Template Explosion;
    int LastPlayer = 0;
    int NeedPlayersCount = 0;
    int Counter = 0;

    void Start() override;
    void Update() override;

    void CheckPlayer();
    void RemovePlayer();
    void ResetList();

    // "GameMode" 1 outside a tournament. A tournament needs every car's
    // finishing place, which a knockout race never gives, so a tournament
    // race is always a lap race.
    bool KnockoutRace() const;
    bool& WinMark(int seat) { return SeatField(seat, IsRedWin, IsBlueWin, IsGreenWin, IsYellowWin); }
    bool& WinnerMark(int seat) override { return WinMark(seat); }
    // Place points of finish order entry `place` (0 = first home) for this
    // match's seats and bots, or -1 when that place, or that seat, scores
    // nothing: the contract's table over the occupied seats.
    static int PlacePoints(int playerNumers, int needBot, int place, int seat);

protected:
    using MatchController::PlacePoints;
    void SetMoving(GameObject& car, bool on) override;
    bool EndsByElimination() const override { return false; }
    void OnSeatsOccupied() override;
    // Each car home reports; a cups race ends with the last of them.
    bool OnEndReported() override;
    MatchResult DecideResult() override;

private:
    // Explodes every car in ActivePlayers named `name`.
    void KnockOut(const std::string& name);
    void RemoveFromPlayers(const std::string& name);
};

}  // namespace jv
