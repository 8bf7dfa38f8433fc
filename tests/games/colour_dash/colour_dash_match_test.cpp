// Whole colour dash matches through the headless runner.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>

#include "tests/games/colour_dash/match_sim.h"

namespace jv {
namespace {

// The clock ends it 60 s after the start; the points follow the ranking of
// the scores the labels showed last (equal scores share the better place).
TEST(ColourDashMatch, ACupsMatchRanksTheScores) {
    test::MatchSim r = test::RunMatch("ColorDash", 1, true, 62);
    ASSERT_EQ(r.status, 0) << r.err;
    EXPECT_NEAR(r.ShownAt("GameOverPanel"), 61.2, 1.0 / 60 + 1e-9);
    const char* seats[] = {"Red", "Blue", "Green", "Yellow"};
    int scores[4];
    for (int k = 0; k < 4; ++k) scores[k] = std::stoi(r.LastText(std::string("ColorText") + seats[k]));
    EXPECT_EQ(scores[0], 0) << "the idle human paints its start block and never cashes it in";
    const int top = *std::max_element(scores, scores + 4);
    const int table[] = {3, 2, 1, 0};
    for (int k = 0; k < 4; ++k) {
        int place = 0;
        for (int j = 0; j < 4; ++j) place += scores[j] > scores[k] ? 1 : 0;
        int expected = top == 0 ? 0 : table[place];
        EXPECT_EQ(r.Pref(std::string(seats[k]) + "NewCount"), expected) << seats[k];
    }
}

TEST(ColourDashMatch, BotsOver30SeedsFinishAndShareTheWins) { test::ExpectFairAndFinished("ColorDash", 62); }

}  // namespace
}  // namespace jv
