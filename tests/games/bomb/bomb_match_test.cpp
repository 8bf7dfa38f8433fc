// Whole bomb matches through the headless runner.
#include <gtest/gtest.h>

#include "tests/games/colour_dash/match_sim.h"

namespace jv {
namespace {

TEST(BombMatch, ACupsMatchEndsWithThePlacePoints) {
    test::MatchSim r = test::RunMatch("BomberGame", 1, true, 150);
    ASSERT_EQ(r.status, 0) << r.err;
    ASSERT_GT(r.ShownAt("GameOverPanel"), 1.2) << "the match never ended";
    test::ExpectEliminationPoints(r);
}

TEST(BombMatch, BotsOver30SeedsFinishAndShareTheWins) { test::ExpectFairAndFinished("BomberGame", 150); }

}  // namespace
}  // namespace jv
