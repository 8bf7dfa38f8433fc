#pragma once

// The life every match shares: seats occupied from the hand-off keys, a
// 0.5 s countdown and a 1.2 s start, end detection from the seats still
// standing, and the end of the match as one fixed sequence. A game's
// controller derives from it and states only its differences through the
// hooks below; it never repeats an end step.
//
//     class SumoGameController : public MatchController {      // elimination, the contract's table
//     protected:
//         void MakeBot(GameObject& seat) override;              // IsAIPlayer on the seat's piece
//         void SetMoving(GameObject& piece, bool on) override;  // IsSMove
//     };
//
// A game with another end overrides DecideResult (finishing order, score
// ranking, two teams: see match_result.h), PlacePoints for its own table,
// OnEndReported when its pieces report more than once, PlaysForTournament when
// it never scores, and OnGameOver for an extra step. Pieces end the match
// by calling "IGameOver" (or "GameOver") by name.

#include <array>
#include <functional>
#include <string>
#include <vector>

#include "platform/audio/audio.h"
#include "platform/engine/world.h"
#include "shell/match_result.h"
#include "shell/seat_fields.h"
#include "shell/seats.h"

namespace jv {

class MatchController : public Component {
public:
    MatchController();

    // How a bot seat is made: the seat's own piece with its bot flag set, or
    // a separate bot object (AIPlayer element k-1 for seat k) instead.
    enum class BotWay { SeatFlag, SeparateObject };
    BotWay botWay = BotWay::SeatFlag;
    // Where GetCount goes; empty: the catalogue row's scoreboard for this
    // scene ("TournamentSceneVS" for the two-team games).
    std::string scoreboardScene;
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
    // The end of the match, in its fixed order. Runs once; a report the
    // game's OnEndReported does not take as the end does nothing more.
    void IGameOver();
    void GetButtons();
    void GetCount();
    void MainMenuButton();
    void RestartButton();

    // Takes away the on-screen control of every seat whose piece is gone
    // (the shell's pause component runs it every frame, whatever the
    // game's own Update does).
    void HideControlsOfSeatsOut();
    // Seat index of a seat or bot object's name, or -1.
    int SeatOfName(const std::string& name) const;
    // The seat's winner mark: IsRedTrue .. IsYellowTrue unless the game
    // names its marks otherwise.
    virtual bool& WinnerMark(int seat) { return SeatField(seat, IsRedTrue, IsBlueTrue, IsGreenTrue, IsYellowTrue); }
    int OccupiedSeats() const { return static_cast<int>(ActivePlayers.size()); }
    bool IsCups() const;
    // The seat a piece in ActivePlayers stands for.
    int SeatOfObject(const GameObject& o) const { return SeatOfName(o.name); }
    // The end sequence has run.
    bool Ended() const { return ended_; }
    // False for a match that never scores for a tournament: no points and
    // always the end buttons, even with "IsCups" = 1.
    virtual bool PlaysForTournament() const { return true; }
    // True where a seat plays on after its piece is gone (the caught in the
    // ghost game steer their ghost): its control then stays.
    virtual bool ControlsOutliveSeats() const { return false; }

protected:
    // --- seats and start ---
    // MakeBot marks a seat's own piece as a bot (first way).
    virtual void MakeBot(GameObject& seatObject) {}
    // Lets a seat's piece move (IsSMove) or stops it.
    virtual void SetMoving(GameObject& piece, bool on) {}
    // Elimination games end when one seat or none is left.
    virtual bool EndsByElimination() const { return true; }
    virtual void OnSeatsOccupied() {}
    virtual void OnStartGame() {}

    // --- the end ---
    // What the end shows and writes. The default is the elimination end.
    virtual MatchResult DecideResult() { return EliminationResult(); }
    // Place points of `place` (0 = first) with `occupiedSeats` seats, or -1.
    virtual int PlacePoints(int occupiedSeats, int place) const { return ContractPlacePoints(occupiedSeats, place); }
    // A piece reported the end (IGameOver) and the match has not ended yet:
    // whether this report ends it. A game whose pieces report more than
    // once (every car home) does its per-report step here.
    virtual bool OnEndReported() { return true; }
    // An extra step, after the pieces are stopped and before the end
    // buttons or the scoreboard are scheduled.
    virtual void OnGameOver() {}

    // The shared ends, for DecideResult.
    // Last seat standing wins; the elimination list scores the others.
    MatchResult EliminationResult();
    // First name home wins; every name of `order` scores by its place.
    MatchResult FinishingOrderResult(const std::vector<std::string>& order);
    // Highest score wins (match_result.h); every active piece stops.
    MatchResult ScoreRankedEnd(const std::array<int, 4>& scores);
    // Two teams by goals (match_result.h); every active piece stops.
    MatchResult TwoTeamEnd(int redGoals, int blueGoals, bool drawBanner);
    // This controller's points table, for the free ends.
    PointsTable Table() const;

    // Four operations named after the seats, each running `op` with its
    // seat: SeatOperations("Add", "", ...) registers "AddRed" .. "AddYellow",
    // SeatOperations("", "Team", ...) "RedTeam" .. "YellowTeam".
    void SeatOperations(const std::string& prefix, const std::string& suffix, const std::function<void(int seat)>& op);
    // Removes the knocked-out seats from Players and counts the rest.
    void DropOutSeats();
    // Removes destroyed pieces from a list.
    static void DropGone(std::vector<Ref<GameObject>>& pieces);
    // The interstitial of the end. The end sequence asks for it; a game
    // that shows one at other moments too asks here.
    void ShowInterstitial();
    // Ends the match once one seat or none is left; true if it just did.
    bool EndIfOneLeft();
    void PlayButtonSound();

    std::array<std::string, 4> seatNames_;
    std::array<std::string, 4> botNames_;

private:
    bool ended_ = false;
};

}  // namespace jv
