#pragma once

#include <array>
#include <string>
#include <vector>

#include "platform/ui/widgets.h"
#include "shell/match_controller.h"

namespace jv {

// The bank: 85 s of carrying money bags into the seats' vaults; the most
// deliveries win. Seating and the countdown are the contract's; a bot seat
// is its own bot figure (AIPlayer), and each occupied seat gets its vault.
class BankgameController : public MatchController {
public:
    BankgameController();

    std::array<Ref<GameObject>, 4> HomeObject;  // vaults (the chicken game: pens), seat order
    std::array<int, 4> TournamentArray{};       // the scores, highest first, at game over
    std::array<int, 4> ColorCount{};            // deliveries per seat
    float time = 60;                            // left; set when play starts
    std::vector<Ref<Text>> TimerText;
    std::array<Ref<Text>, 4> ColorText;
    AudioClip TimerSound;
    float CountDownSoundTimer = 2;  // the last-seconds warning sounds once
    int RedValue = 0, BlueValue = 0, GreenValue = 0, YellowValue = 0;

    static constexpr float kTimerPeriod = 0.01667f;
    static constexpr float kWarningSeconds = 2;

    void Update() override;
    void FixedUpdate() override;

    void StartCoundownTimer();
    void UpdateTimer();
    void GameOver();

    // Two-digit minutes and seconds of the time left, joined by " : ".
    static std::string ClockText(float secondsLeft);

protected:
    bool EndsByElimination() const override { return false; }
    void SetMoving(GameObject& piece, bool on) override;
    void OnSeatsOccupied() override;
    void OnStartGame() override { StartCoundownTimer(); }

    // The chicken game's differences.
    virtual float MatchSeconds() const { return 85; }
    virtual bool EndsEarly() const { return false; }

private:
    void ShowClock();
    void GivePlacePointsByScore();
    bool ended_ = false;
    double elapsed_ = 0;  // clock seconds run, in double so the end falls on a whole frame
};

}  // namespace jv
