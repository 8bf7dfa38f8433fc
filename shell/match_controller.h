#pragma once

#include <array>
#include <string>
#include <vector>

#include "platform/audio/audio.h"
#include "platform/engine/world.h"
#include "shell/seats.h"

namespace jv {

// The life every match shares: seats occupied from the hand-off keys, a
// 0.5 s countdown and a 1.2 s start, end detection from the seats still
// standing, the end-of-match steps and the place points. A game's
// controller derives from it and states only its differences.
class MatchController : public Component {
public:
    MatchController();

    // How a bot seat is made: the seat's own piece with its bot flag set, or
    // a separate bot object (AIPlayer element k-1 for seat k) instead.
    enum class BotWay { SeatFlag, SeparateObject };
    BotWay botWay = BotWay::SeatFlag;
    std::string scoreboardScene = "TournamentScene";
    int mapPicker = 0;  // isOpenMap for MainMenuButton: 2 run, 3 tanks, 4 race

    int PlayerNumers = 0;
    int NeedBot = 0;
    std::array<Ref<GameObject>, 4> Player;
    std::vector<Ref<GameObject>> AIPlayer;  // element k is the bot of seat k+1
    std::vector<Ref<GameObject>> Joystick;  // per-seat control widgets
    std::vector<Ref<GameObject>> ActivePlayers;
    std::vector<Ref<GameObject>> Players;
    int ListNumber = 0;
    std::vector<std::string> Names;
    bool IsRedTrue = false, IsBlueTrue = false, IsGreenTrue = false, IsYellowTrue = false;
    bool IsStart = false;
    bool IsGameOver = false;
    Ref<GameObject> GameOverPanel, GameOverButtons, GameOverTie, TimerAnimation, BGMusic;
    std::array<Ref<GameObject>, 4> WinObject;
    AudioClip ButtonSound, SoundGo;
    Ref<AudioSource> Source;

    void Awake() override;
    void Start() override;
    void Update() override;

    void StartAnimation();
    void StartGame();
    void AddName(const std::string& name);
    void IGameOver();
    void GetButtons();
    void GetCount();
    void MainMenuButton();
    void RestartButton();

    // Seat index of a seat or bot object's name, or -1.
    int SeatOfName(const std::string& name) const;
    bool& WinnerMark(int seat);
    int OccupiedSeats() const { return static_cast<int>(ActivePlayers.size()); }
    bool IsCups() const;
    // The seat a piece in ActivePlayers stands for.
    int SeatOfObject(const GameObject& o) const { return SeatOfName(o.name); }

protected:
    // Game hooks. MakeBot marks a seat's own piece as a bot (first way).
    virtual void MakeBot(GameObject& seatObject) {}
    // Lets a seat's piece move (IsSMove) or stops it.
    virtual void SetMoving(GameObject& piece, bool on) {}
    // Elimination games end when one seat or none is left.
    virtual bool EndsByElimination() const { return true; }
    virtual void OnSeatsOccupied() {}
    virtual void OnStartGame() {}
    // Runs in IGameOver after the winner is handled, before the interstitial.
    virtual void OnGameOver() {}

    void ShowWinner(int seat);
    void GivePlacePointsFromNames();
    void PlayButtonSound();

    std::array<std::string, 4> seatNames_;
    std::array<std::string, 4> botNames_;
};

}  // namespace jv
