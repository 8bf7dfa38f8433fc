// Whole ghost chases through the headless runner.
#include <gtest/gtest.h>

#include "tests/games/colour_dash/match_sim.h"
#include "tests/support/sim_run.h"

namespace jv {
namespace {

TEST(GhostMatchRun, ACupsMatchEndsWithThePlacePoints) {
    test::MatchSim r = test::RunMatch("Ghost", 1, true, 150);
    ASSERT_EQ(r.status, 0) << r.err;
    ASSERT_GT(r.ShownAt("GameOverPanel"), 1.2) << "the match never ended";
    test::ExpectEliminationPoints(r);
}

// Seeds whose last two bot figures used to keep running round the yard
// ahead of the ghosts for ever: the ghosts grow bolder and end it.
TEST(GhostMatchRun, TheLastFleeingFiguresAreCaughtInTheEnd) {
    const char* runs[] = {"--bots-only --set PlayerNumers=1 --seed 50", "--bots-only --set PlayerNumers=1 --seed 92",
                          "--set PlayerNumers=2 --seed 21"};
    for (const char* args : runs) {
        SCOPED_TRACE(args);
        test::SimRun r = test::RunSim(std::string("--scene Ghost --set NeedBot=1 --seconds 90 ") + args);
        ASSERT_EQ(r.status, 0) << r.err;
        EXPECT_GT(r.ShownAt("GameOverPanel"), 1.2) << "the match never ended";
    }
}

TEST(GhostMatchRun, BotsOver30SeedsFinishAndShareTheWins) { test::ExpectFairAndFinished("Ghost", 150); }

}  // namespace
}  // namespace jv
