/*
 * Plays run matches in simulated time and checks how they start, who wins, and what is shown and
 * stored at the end. A test calls Play first, with a course, a number of players, bots on or off
 * and optionally cups mode. It then lets time pass, brings chosen runners home or out with Finish,
 * PutOut or DropAt, and reads the controller c, the runners, the panels and the points. OpenCourse
 * suits matches whose end the test steers, while WalledCourse holds the runners at a wall. The
 * last two tests run four real maps instead.
 */
#include <gtest/gtest.h>

#include "games/run/run_game_controller.h"
#include "shell/menu_controller.h"
#include "tests/games/run/run_fixture.h"

namespace jv {
namespace {

using test::RunFixture;
class RunMatch : public RunFixture {};

TEST_F(RunMatch, TheViewScrollsFromStartAndStopsExactlyAtEnd) {
    Play("WalledCourse", 4, 0);
    EXPECT_EQ(Find("Main Camera")->transform().position(), (Vector3{0, 0, -10}));
    // 1.6 s falls between the two starts, so the runners must already be moving while the view
    // still stands.
    Seconds(1.6);
    EXPECT_FALSE(c->IsStart) << "the view moves from 1.7 s";
    EXPECT_TRUE(Script(0)->IsSMove) << "the runners go at 1.2 s";
    EXPECT_FALSE(Shown("StartLaval"));
    Seconds(1.0);
    EXPECT_GT(Find("Main Camera")->transform().position().x, 2);
    EXPECT_FLOAT_EQ(c->FP[0]->Speed, 3.5f);
    // The clock is now at 7.6 s. The scroll starts at 1.7 s and takes 12 / 4 = 3 s, so it ended
    // near 4.7 s, and the exact comparison below shows that the view neither overshoots nor drifts
    // afterwards.
    Seconds(5.0);
    EXPECT_EQ(Find("Main Camera")->transform().position(), c->EndPos);
    EXPECT_FLOAT_EQ(c->FP[0]->Speed, -0.5f);
    EXPECT_FLOAT_EQ(c->FP[1]->Speed, 0);
}

// Runners all run at one speed, so the grid decides clean races: the front
// place goes round the human seats, and bots always start behind.
TEST_F(RunMatch, StartOrderIsDrawnEachMatchWithHumansInFront) {
    struct Row {
        int players, needBot;
        std::vector<int> humans;
    };
    // With needBot set, the seats the people leave free are filled up to four runners; without it,
    // just the people run. So {2, 1} gives bots in seats 2 and 3, while {3, 0} gives a grid of
    // three.
    const Row rows[] = {{4, 0, {0, 1, 2, 3}}, {2, 1, {0, 1}}, {1, 1, {0}}, {3, 0, {0, 1, 2}}};
    for (const Row& row : rows) {
        SCOPED_TRACE(testing::Message() << row.players << " players, bots " << row.needBot);
        std::vector<int> firsts(4), lastBots(4);
        // The draw is random, so the checks after the loop need enough matches. If four seats lead
        // equally often, one given seat misses the front in all 40 with a chance of 0.75^40, about
        // 1 in 100,000.
        for (int match = 0; match < 40; ++match) {
            Play("OpenCourse", row.players, row.needBot);
            std::vector<int> order = GridOrder();
            std::vector<float> xs;
            for (int seat : order) xs.push_back(Runner(seat)->transform().position().x);
            ASSERT_EQ(xs.size(), row.needBot ? 4u : row.humans.size());
            // The places are 0.9 apart from x = 2 backwards: 2, 1.1, 0.2 and -0.7. GridOrder lists
            // the front runner first, which the later tests rely on too.
            for (size_t i = 0; i < xs.size(); ++i) EXPECT_NEAR(xs[i], 2 - 0.9f * static_cast<float>(i), 1e-4);
            for (size_t i = 0; i < order.size(); ++i)
                EXPECT_EQ(Script(order[i])->IsAIPlayer, i >= row.humans.size()) << "humans first";
            ++firsts[order.front()];
            ++lastBots[order.back()];
        }
        for (int seat : row.humans) EXPECT_GT(firsts[seat], 0) << "seat " << seat << " never started in front";
        // With three people there would be a single bot, which is last in any draw, so the back
        // place is worth counting only with two or more bots.
        if (row.needBot && row.humans.size() < 3) {
            for (int seat = static_cast<int>(row.humans.size()); seat < 4; ++seat) {
                EXPECT_GT(lastBots[seat], 0) << "bot seat " << seat << " never started at the back";
            }
        }
    }
}

TEST_F(RunMatch, SingleMatchFirstAcrossTheLineWinsAndEveryoneStops) {
    Play("OpenCourse", 4, 0);
    Seconds(2.0);
    Finish(1);
    world.Frames(3);
    EXPECT_TRUE(c->IsGameOver);
    EXPECT_FALSE(c->IsStart) << "the view stops";
    EXPECT_EQ(c->names, (std::vector<std::string>{"PlayerBlue"}));
    EXPECT_TRUE(Shown("WinBlue"));
    for (int seat : {0, 2, 3}) {
        EXPECT_FALSE(Script(seat)->IsSMove) << "seat " << seat;
        EXPECT_TRUE(Runner(seat)->GetComponent<Animation>()->IsPlaying("StayAnim"));
    }
    EXPECT_EQ(HostCalls("show_Inter_Ad"), 1);
    // ShownAt gives a time rather than a state, so the gap between panel and buttons can be
    // measured after both have appeared.
    double over = ShownAt("GameOverPanel");
    Seconds(2.1);
    // The buttons follow 2 s after the panel. Delays end on a frame, so one frame of 1/60 s is
    // allowed, plus a little for rounding.
    EXPECT_NEAR(ShownAt("GameOverButtons") - over, 2.0, 1.0 / 60 + 1e-9);
}

TEST_F(RunMatch, SingleMatchLastRunnerStandingWins) {
    Play("OpenCourse", 1, 1);
    Seconds(2.0);
    // Seats 0, 3 and 1 go out one after another with frames between, which leaves seat 2, green,
    // as the sole survivor.
    for (int seat : {0, 3, 1}) {
        PutOut(seat);
        world.Frames(3);
    }
    world.Frames(2);
    EXPECT_TRUE(c->IsGameOver);
    EXPECT_TRUE(Shown("WinGreen"));
    EXPECT_FALSE(Script(2)->IsSMove) << "the survivor stops";
    EXPECT_TRUE(Runner(2)->GetComponent<Animation>()->IsPlaying("StayAnim"));
    EXPECT_TRUE(c->NamesLuser.empty()) << "a single match lists nobody";
    Seconds(2.1);
    EXPECT_TRUE(Shown("GameOverButtons"));
    // A single match stores no points, so -1 is expected for the four seats; in cups mode -1 is
    // left just for seats that do not play.
    EXPECT_EQ(Points(), (std::vector<int>{-1, -1, -1, -1}));
}

TEST_F(RunMatch, SingleMatchLastTwoOutTogetherIsATie) {
    Play("OpenCourse", 2, 0);
    Seconds(2.0);
    // No frame runs between the two calls, so both are gone before either could be judged the last
    // one standing.
    PutOut(0);
    PutOut(1);
    world.Frames(4);
    EXPECT_TRUE(c->IsGameOver);
    EXPECT_TRUE(Shown("GameOverTie"));
    EXPECT_FALSE(Shown("WinRed") || Shown("WinBlue"));
}

// Cups mode: the match runs until every runner is across the line or out.
TEST_F(RunMatch, CupsScoresFinishersAndRunnersOut) {
    struct Step {
        int seat;
        bool finishes;
    };
    struct Row {
        const char* what;
        int players, needBot;
        std::vector<Step> steps;
        std::vector<int> points;
    };
    // Finishers take points from the top down and runners out take them from the bottom up. In the
    // first row A is out first and gets 0, B and C cross for 3 and 2, and D gets the 1 that is
    // left. With two players the winner still gets 3 and the loser 0, not 1. A last runner
    // standing gets the top score without crossing the line.
    const Row rows[] = {
        {"A out, B and C across, D out", 4, 0, {{0, false}, {1, true}, {2, true}, {3, false}}, {0, 3, 2, 1}},
        {"three out, the last one standing", 1, 1, {{2, false}, {0, false}, {3, false}}, {1, 3, 0, 2}},
        {"two players, one out", 2, 0, {{1, false}}, {3, 0, -1, -1}},
        {"all four across", 4, 1, {{3, true}, {2, true}, {1, true}, {0, true}}, {0, 1, 2, 3}},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.what);
        Play("OpenCourse", row.players, row.needBot, 1);
        Seconds(2.0);
        // The count carries over from the earlier rows, so the check below compares against this
        // value and not against 1.
        int ads = HostCalls("show_Inter_Ad");
        for (const Step& s : row.steps) {
            if (s.finishes) Finish(s.seat);
            else PutOut(s.seat);
            // These frames keep the steps apart, so that the order of the list is the order in
            // which the match sees them.
            world.Frames(3);
        }
        world.Frames(3);
        EXPECT_TRUE(c->cupsEnded());
        EXPECT_EQ(Points(), row.points);
        EXPECT_EQ(HostCalls("show_Inter_Ad"), ads + 1) << "the end steps run once";
        EXPECT_TRUE(Shown("GameOverPanel"));
        EXPECT_FALSE(Shown("GameOverButtons"));
        Seconds(3.0);
        EXPECT_EQ(world.activeScene().name, "TournamentScene");
    }
}

TEST_F(RunMatch, CupsLastRunnersOutTogetherLeaveNoWinner) {
    Play("OpenCourse", 4, 0, 1);
    Seconds(2.0);
    PutOut(2);
    world.Frames(3);
    PutOut(1);
    world.Frames(3);
    PutOut(0);
    PutOut(3);
    world.Frames(4);
    ASSERT_TRUE(c->cupsEnded());
    // Green went out first for 0 and Blue second for 1. Red and Yellow share 2 and 3 in either
    // order, so just their sum is fixed and neither may be shown as the winner.
    EXPECT_FALSE(Shown("WinRed") || Shown("WinYellow"));
    EXPECT_EQ(PlayerPrefs::GetInt("GreenNewCount"), 0);
    EXPECT_EQ(PlayerPrefs::GetInt("BlueNewCount"), 1);
    // The two last go out in the same step; their order is the callbacks'.
    EXPECT_EQ(PlayerPrefs::GetInt("RedNewCount") + PlayerPrefs::GetInt("YellowNewCount"), 5);
}

// A runner that can neither finish nor go out once the view has stopped.
TEST_F(RunMatch, CupsStuckRunnersAreTimedOutRearmostFirst) {
    Play("WalledCourse", 4, 0, 1);
    Seconds(2.0);
    DropAt(0, {23.8f, -2.6f});  // past the wall, on to the line
    world.Frames(3);
    ASSERT_EQ(c->NamesWinner, (std::vector<std::string>{"PlayerRed"}));
    // The first runner across stops the view in cups mode too, and the time-out for the others is
    // measured from about this moment.
    EXPECT_FALSE(c->IsStart);
    const std::vector<int> stuck = GridOrder();  // the three against the wall
    ASSERT_EQ(stuck.size(), 3u);
    const double stopped = world.time();
    // The two waits bracket the time-out: nothing may happen 0.1 s before it, and everything must
    // be over 0.2 s after it.
    Seconds(c->StuckTimeout - 0.1);
    EXPECT_FALSE(c->cupsEnded()) << "stuck runners hold the match open until the time-out";
    EXPECT_TRUE(c->NamesLuser.empty());
    Seconds(0.3);
    ASSERT_TRUE(c->cupsEnded());
    EXPECT_EQ(c->NamesLuser, (std::vector<std::string>{kSeatObjectNames[stuck[2]], kSeatObjectNames[stuck[1]],
                                                        kSeatObjectNames[stuck[0]]}));
    std::vector<int> points{3, -1, -1, -1};
    // Red has 3 for crossing. The stuck runners get 2, 1 and 0 from front to rear, because the
    // rearmost is put out first and so takes the lowest score.
    for (int i = 0; i < 3; ++i) points[stuck[i]] = 2 - i;
    EXPECT_EQ(Points(), points);
    EXPECT_NEAR(world.time() - stopped, c->StuckTimeout + 0.1, 0.2);
    Seconds(3.0);
    EXPECT_EQ(world.activeScene().name, "TournamentScene");
}

TEST_F(RunMatch, StuckRunnersWithNobodyAcrossLeaveTheFrontmostStanding) {
    for (int cups : {0, 1}) {
        SCOPED_TRACE(cups ? "cups" : "single match");
        Play("WalledCourse", 4, 0, cups);
        // That is 1.7 s of waiting, 3 s of scrolling and 0.1 s to spare, 4.8 s in total. Nobody
        // has crossed, so IsStart is still true although the view stands at its end.
        Seconds(1.7 + 12.0 / 4.0 + 0.1);  // the view has reached its end
        ASSERT_EQ(Find("Main Camera")->transform().position(), c->EndPos);
        ASSERT_TRUE(c->IsStart);
        const std::vector<int> order = GridOrder();
        ASSERT_EQ(order.size(), 4u);
        Seconds(c->StuckTimeout + 0.2);
        EXPECT_TRUE(c->IsGameOver);
        EXPECT_TRUE(Shown(std::string("Win") + SeatColorName(order[0]))) << "the one that got furthest";
        EXPECT_TRUE(Runner(order[0])) << "the last one is never timed out";
        if (cups) {
            EXPECT_TRUE(c->cupsEnded());
            std::vector<int> points(4);
            // Three runners are timed out from the rear for 0, 1 and 2, and the frontmost keeps 3
            // as the last one standing.
            for (int i = 0; i < 4; ++i) points[order[i]] = 3 - i;
            EXPECT_EQ(Points(), points);
        } else {
            EXPECT_EQ(Points(), (std::vector<int>{-1, -1, -1, -1}));
            Seconds(2.1);
            EXPECT_TRUE(Shown("GameOverButtons"));
        }
    }
}

TEST_F(RunMatch, MainMenuReopensTheRunMapPicker) {
    Play("OpenCourse", 2, 0);
    c->Call("MainMenuButton");
    world.Frame();
    EXPECT_EQ(world.activeScene().name, "menu");
    EXPECT_EQ(MenuController::isOpenMap, 2);
    // isOpenMap is static and outlives this test's world, so it is put back for the tests that
    // follow.
    MenuController::isOpenMap = 0;
}

}  // namespace
}  // namespace jv

namespace jv {
namespace {

// The real maps, one human who never presses and three bots: every map can
// be run to its end, and a bot gets all the way across.
TEST_F(RunMatch, EveryMapPlaysToAnEnd) {
    for (const char* scene : {"SampleScene", "RunMap2", "RunMap3", "RunMap4"}) {
        SCOPED_TRACE(scene);
        Play(scene, 1, 1);
        Seconds(75);
        EXPECT_TRUE(c->IsGameOver);
        EXPECT_TRUE(Shown("GameOverPanel"));
        EXPECT_TRUE(Shown("GameOverButtons"));
        EXPECT_FALSE(c->names.empty()) << "a bot got across the line";
    }
}

// The background layers trail the view; they must not run out before it stops.
TEST_F(RunMatch, SceneryReachesTheEndOfEveryMap) {
    for (const char* scene : {"SampleScene", "RunMap2", "RunMap3", "RunMap4"}) {
        SCOPED_TRACE(scene);
        Play(scene, 1, 1);
        const float travel = c->EndPos.x - c->StartPos.x;
        // The view sets off at 1.7 s, so this is its whole travel time plus 0.1 s to spare.
        Seconds(1.8 + travel / c->Movespeed);
        const float camX = Find("Main Camera")->transform().position().x;
        ASSERT_FLOAT_EQ(camX, c->EndPos.x);
        for (const char* layer : {"FarLayer", "NearLayer"}) {
            int onRightHalf = 0;
            for (Transform* shape : Find(layer)->transform().children()) {
                float x = shape->position().x;
                // A shape counts if its position lies between the camera's x and 9.6 to its right.
                // A layer that runs out leaves this half empty first, since the view moves right.
                onRightHalf += x >= camX && x <= camX + 9.6f;
            }
            EXPECT_GT(onRightHalf, 0) << layer;
        }
    }
}

}  // namespace
}  // namespace jv
