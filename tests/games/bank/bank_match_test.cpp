/*
 * Plays bank matches in simulated time and checks how they end: when the clock runs out, who gets
 * which points and banners, and which scene follows. The fixture's tests call Play first, then
 * step the world by seconds or until a condition holds, and read the outcome from the controller
 * c, the stored points and the recorded trace. Scores are set by hand where the points rule is
 * tested and earned by bots where the balance between seats is. The one-player cups match goes
 * through a shared helper instead of the fixture.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <regex>
#include <string>
#include <vector>

#include "platform/audio/audio.h"
#include "platform/engine/random.h"
#include "tests/games/bank/carrier_fixture.h"

namespace jv {
namespace {

class BankMatchTest : public test::CarrierFixture {
protected:
    // The clock test installs a recorder that is local to its loop, so the static backend is
    // cleared here, before the base fixture is torn down.
    ~BankMatchTest() override { Audio::SetBackend(nullptr); }
    // A missing object reads as hidden, and activeSelf looks at the object's own flag, not at its
    // parents.
    bool Shown(const std::string& name) const {
        GameObject* o = world.Find(name);
        return o && o->activeSelf();
    }
};

TEST_F(BankMatchTest, TheClockEndsTheMatchWithPlacePointsByScore) {
    struct Row {
        int players, needBot, cups;
        std::array<int, 4> scores;
        std::vector<int> points;  // per seat; -1 never written
        std::array<bool, 4> banners;
        bool tie;
    };
    // Points go by place, and last place gets 0: four seats earn 3, 2, 1, 0, three earn 3, 2, 0
    // and two earn 3, 0. Equal scores share the better place and use up the next: 4 4 1 0 gives 3
    // 3 1 0. The row where nobody delivered expects zeros to be written even with cups 0.
    const Row rows[] = {
        {1, 1, 1, {5, 3, 1, 0}, {3, 2, 1, 0}, {true, false, false, false}, false},
        {3, 0, 1, {2, 4, 1, 0}, {2, 3, 0, -1}, {false, true, false, false}, false},  // Yellow's key untouched
        {2, 0, 1, {0, 3, 0, 0}, {0, 3, -1, -1}, {false, true, false, false}, false},
        {4, 0, 1, {4, 4, 1, 0}, {3, 3, 1, 0}, {true, true, false, false}, false},    // two on top: both 3
        {1, 1, 1, {5, 2, 2, 0}, {3, 2, 2, 0}, {true, false, false, false}, false},   // tied below the top share
        {4, 0, 0, {0, 0, 0, 0}, {0, 0, 0, 0}, {false, false, false, false}, true},   // nobody delivered
        {4, 0, 0, {5, 3, 1, 0}, {-1, -1, -1, -1}, {true, false, false, false}, false},  // a single match writes nothing
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(testing::Message() << row.players << " players, NeedBot " << row.needBot << ", cups " << row.cups
                                        << ", scores " << row.scores[0] << " " << row.scores[1] << " "
                                        << row.scores[2] << " " << row.scores[3]);
        Play("BankGame", row.players, row.needBot, row.cups);
        Seconds(1.3);
        ASSERT_TRUE(c->IsStart);
        // Everyone is held before the scores are written, so no delivery changes them while the
        // clock runs down.
        test::HoldEveryone(*c);
        c->ColorCount = row.scores;
        // Counted from Play's return, this is 1.3 + 84.8 = 86.1 s, and the next step reaches 86.3
        // s. An 85 s clock ends between the two if it was released 1.1 to 1.3 s in.
        Seconds(84.8);
        EXPECT_FALSE(c->IsGameOver) << "85 s from the start";
        Seconds(0.2);
        ASSERT_TRUE(c->IsGameOver);
        EXPECT_EQ(Points(), row.points);
        EXPECT_EQ(Shown("GameOverTie"), row.tie);
        for (int k = 0; k < 4; ++k) EXPECT_EQ(Shown(std::string("Win") + SeatColorName(k)), row.banners[k]) << k;
        for (auto& p : c->ActivePlayers) EXPECT_FALSE(Carrier(p.get())->IsSMove) << p->name << " stopped";
        // The controller is read before this wait, because a cups match leaves the scene during
        // it.
        Seconds(3.1);
        EXPECT_EQ(world.activeScene().name, row.cups ? "TournamentScene" : "BankGame");
        if (!row.cups) {
            EXPECT_TRUE(Shown("GameOverButtons"));
        }
    }
}

TEST_F(BankMatchTest, TheClockReadsMinutesAndSecondsAndWarnsOnceAtTwoSecondsLeft) {
    struct Row {
        const char* scene;
        const char* atRelease;
        double seconds;
    };
    for (const Row& row : {Row{"BankGame", "01 : 25", 85}, Row{"ChikkenGame", "01 : 00", 60}}) {
        SCOPED_TRACE(row.scene);
        // A new recorder and an emptied trace per scene, or the first scene's beep and labels
        // would be counted for the second.
        RecordingAudio audio;
        Audio::SetBackend(&audio);
        trace.events.clear();
        Play(row.scene, 2, 0);  // two idle humans: nothing ends the match but the clock
        // Stepping to the very frame of release gives the exact start time that the beep and
        // length checks below measure from.
        ASSERT_TRUE(FramesUntil([&] { return c->IsStart; }, 2));
        const double release = world.time();
        ASSERT_EQ(c->TimerText.size(), 1u);
        EXPECT_EQ(c->TimerText[0]->text(), row.atRelease);
        // Stops one frame before two seconds are left, at 82.983 s for the 85 s clock; the two
        // frames that follow cross the mark.
        Seconds(row.seconds - 2.0 - 1.0 / 60);
        EXPECT_EQ(audio.Count("countdown_beep"), 0);
        Seconds(2.0 / 60);
        EXPECT_EQ(audio.Count("countdown_beep"), 1) << "at 2 s left";
        ASSERT_TRUE(FramesUntil([&] { return c->IsGameOver; }, 3));
        EXPECT_NEAR(world.time() - release, row.seconds, 1e-6) << "the match lasts its clock to the frame";
        Seconds(1);
        EXPECT_EQ(audio.Count("countdown_beep"), 1) << "once per match";
        EXPECT_EQ(c->TimerText[0]->text(), "00 : 00");
        // The whole label must match, so "00 : 60" and "01 : 5" both fail.
        const std::regex clock("[0-9][0-9] : [0-5][0-9]");
        int shown = 0;
        for (const TraceEvent* e : trace.Of("text"))
            if (e->Text("object") == "TimerText") {
                ++shown;
                EXPECT_TRUE(std::regex_match(e->Text("text"), clock)) << e->Text("text");
            }
        EXPECT_GE(shown, static_cast<int>(row.seconds)) << "a new label every second";
    }
}

TEST(BankRunner, AOnePlayerCupsMatchEndsOnItsClockWithPlacePointsByScore) {
    // 85 is the same clock length as in the fixture's tests; the callback ignores the scores and
    // returns false.
    test::ExpectCupsMatchEndsWithPointsByScore("BankGame", 85, [](const std::array<int, 4>&) { return false; });
}

TEST_F(BankMatchTest, BotsDeliverAndNoSeatWinsMostMatches) {
    std::array<double, 4> wins{};  // a shared top score shares the win
    for (int seed = 1; seed <= 30; ++seed) {
        SCOPED_TRACE(testing::Message() << "seed " << seed);
        // Seeded before Play, so random draws made while the scene loads repeat from run to run as
        // well.
        Random::InitState(static_cast<std::uint64_t>(seed));
        Play("BankGame", 1, 1);
        // The match needs about 86.3 s including the lead-in, so 88 leaves a small margin.
        ASSERT_TRUE(FramesUntil([&] { return c->IsGameOver; }, 88));
        for (int k = 1; k < 4; ++k) EXPECT_GT(c->ColorCount[static_cast<size_t>(k)], 0) << SeatColorName(k) << " delivers";
        const int top = *std::max_element(c->ColorCount.begin(), c->ColorCount.end());
        const auto winners = static_cast<double>(std::count(c->ColorCount.begin(), c->ColorCount.end(), top));
        // Scores 0 4 4 1 give seats 1 and 2 half a win each, so the shares of one match add up to
        // 1 and those of all seeds to 30.
        for (int k = 0; k < 4; ++k)
            if (c->ColorCount[static_cast<size_t>(k)] == top) wins[static_cast<size_t>(k)] += 1 / winners;
    }
    EXPECT_EQ(wins[0], 0.0) << "the idle human";
    for (int k = 1; k < 4; ++k) {
        EXPECT_GT(wins[static_cast<size_t>(k)], 0) << SeatColorName(k);
        // 15 is half of the 30 matches; an even split among the three bots would be 10 each.
        EXPECT_LE(wins[static_cast<size_t>(k)], 15.0) << SeatColorName(k) << " wins at most half";
    }
}

}  // namespace
}  // namespace jv
