#pragma once

// What the end of a match shows and writes, decided by the game and applied
// by MatchController::IGameOver in the one fixed order (panel, music off,
// banners or the tie, place points, pieces stopped, end buttons or the
// scoreboard, interstitial). A game picks one of the ends below in its
// DecideResult hook, or fills a MatchResult itself:
//
//     MatchResult BankgameController::DecideResult() { return ScoreRankedEnd(ColorCount); }
//     MatchResult SoccerGameController::DecideResult() { return TwoTeamEnd(RedGoals, BlueGoals, true); }
//
// The free functions here know nothing of scenes, so their rules are tested
// on their own (tests/shell/match_result_test.cpp).

#include <array>
#include <functional>
#include <vector>

#include "platform/engine/object.h"

namespace jv {

class GameObject;

struct MatchResult {
    struct Points {
        int seat;
        int points;
        bool winner;  // also sets the seat's winner mark, so nothing later overwrites it
    };
    bool tie = false;      // show GameOverTie
    bool zeroAll = false;  // write 0 to all four "NewCount" keys, in single matches too
    std::vector<int> banners;    // seats whose win banner shows
    std::vector<Points> points;  // written in cups mode only, in order; a seat already marked as winner is skipped
    std::vector<Ref<GameObject>> stop;  // pieces whose movement flag is cleared
};

// A points table: the place points of `place` (0 = first) in a match of
// `occupiedSeats` seats, or -1 when that place scores nothing.
using PointsTable = std::function<int(int occupiedSeats, int place)>;

// The contract's table: 3, 2, 1, 0 with four seats; 3, 2, 0 with three;
// 3, 0 with two; nothing otherwise.
int ContractPlacePoints(int occupiedSeats, int place);

// The score-ranked end of the timed score games. Every seat with the top
// score wins (banner; 3 and the winner mark in cups mode); a top score of 0
// is the tie with four zeros, in single matches too. Every other one of the
// first `occupiedSeats` seats gets the points of its position in the
// ranking, seats with equal scores sharing the best position they hold
// together (5, 3, 3, 0 gives 3, 2, 2, 0). Seats beyond the occupied ones are
// never written. `stop` is left to the caller.
MatchResult ScoreRankedResult(const std::array<int, 4>& scores, int occupiedSeats,
                              const PointsTable& table = ContractPlacePoints);

// The two-team end (team Red = Red and Yellow seats, team Blue = Blue and
// Green). The winning team's first seat shows its banner; its second seat's
// banner and the team points ("RedNewCount" / "BlueNewCount" = 3 and 0)
// come only when that second seat is on the field: four objects in play for
// Red, three or more for Blue. Equal goals write nothing and show the tie
// banner only with `drawBanner`.
MatchResult TwoTeamResult(int redGoals, int blueGoals, int objectsInPlay, bool drawBanner);

}  // namespace jv
