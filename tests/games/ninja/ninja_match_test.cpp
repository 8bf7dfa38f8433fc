// Whole ninja matches through the headless runner.
#include <gtest/gtest.h>

#include <map>
#include <set>
#include <string>

#include "tests/support/sim_run.h"

namespace jv {
namespace {

// The place points a cups match wrote, by key; and the seat that won.
std::map<std::string, int> Points(const test::SimRun& r) {
    std::map<std::string, int> out;
    for (auto& [key, value] : r.PointWrites()) out[key] = value;
    return out;
}

TEST(NinjaMatchTest, AOnePlayerCupsMatchEndsWithTheContractsPlacePoints) {
    test::SimRun r = test::RunSim(
        "--scene Ninja --seed 3 --seconds 300 --until-scene TournamentScene --set PlayerNumers=1 --set NeedBot=1 "
        "--set IsCups=1");
    ASSERT_EQ(r.status, 0);
    ASSERT_GT(r.EventAt("scene", "TournamentScene"), 0) << "the match ended and the scoreboard came";
    std::multiset<int> got;
    for (auto& [key, value] : Points(r)) got.insert(value);
    EXPECT_EQ(got, (std::multiset<int>{0, 1, 2, 3}));
}

// Bots only: every match ends, and not always with the same seat.
TEST(NinjaMatchTest, BotsOnlyMatchesEndAndTheirWinnersSpreadAcrossTheSeats) {
    std::map<std::string, int> wins;
    int ended = 0;
    for (int seed = 1; seed <= 30; ++seed) {
        test::SimRun r = test::RunSim("--bots-only --scene Ninja --seed " + std::to_string(seed) +
                                      " --seconds 300 --until-scene TournamentScene --set PlayerNumers=4 --set IsCups=1");
        ASSERT_EQ(r.status, 0) << seed;
        if (r.EventAt("scene", "TournamentScene") > 0) ++ended;
        else ADD_FAILURE() << "seed " << seed << " never ended";
        for (auto& [key, value] : Points(r))
            if (value == 3) wins[key] += 1;
    }
    EXPECT_EQ(ended, 30);
    EXPECT_GE(wins.size(), 3u) << "winners of three seats or more";
    for (auto& [key, n] : wins) EXPECT_LT(n, 25) << key << " wins nearly every time";
}

// One idle human against the three bots: the bots close in on it as on
// each other, so it wins no more than its share, and every match still
// ends, most of them within a minute and a half.
TEST(NinjaMatchTest, AnIdleHumanWinsNoMoreThanItsShareAgainstTheBots) {
    constexpr int kSeeds = 30;
    int redWins = 0, quick = 0;
    for (int seed = 1; seed <= kSeeds; ++seed) {
        test::SimRun r = test::RunSim("--scene Ninja --seed " + std::to_string(seed) +
                                      " --seconds 200 --set PlayerNumers=1 --set NeedBot=1");
        ASSERT_EQ(r.status, 0) << seed;
        const double over = r.ShownAt("GameOverPanel");
        EXPECT_GT(over, 0) << "seed " << seed << " never ended";
        quick += over > 0 && over <= 90;
        const std::vector<int> winners = r.Winners();
        redWins += winners.size() == 1 && winners.front() == 0;
    }
    EXPECT_LE(redWins, kSeeds / 2) << "the idle human wins most matches";
    EXPECT_GE(quick, kSeeds * 9 / 10);
}

}  // namespace
}  // namespace jv
