/*
 * Plays the box game in process, with one full match through the headless runner at the end. A pad
 * press makes a boxer punch; the first punch to reach an open box adds the shown face's value to
 * that seat's ColorCount and locks the box for a while. The tests queue presses, step frames and
 * read the scores, lights and banners from the controller and the scene. Play has to come first,
 * since it loads the scene and sets the controller pointer that the other helpers use, and scoring
 * needs the start at 1.2 s to have passed.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <set>
#include <string>
#include <vector>

#include "games/box/box_game_controller.h"
#include "games/box/box_scene.h"
#include "games/box/boxplayer.h"
#include "platform/engine/animation.h"
#include "platform/engine/game_object.h"
#include "platform/store/player_prefs.h"
#include "shell/options_intro.h"
#include "shell/seats.h"
#include "tests/support/scene_fixture.h"
#include "tests/support/sim_run.h"

namespace jv {
namespace {

class BoxTest : public test::SceneFixture {
protected:
    BoxTest() {
        world.RegisterScene("BoxGame", BuildBoxGameScene);
        RegisterMatchExits();
    }
    void Play(int players, int needBot, int cups) {
        StoreSeats(players, needBot, cups);
        // The points keys are cleared before each load, so a test that plays several matches does
        // not read the points of the one before.
        for (int k = 0; k < 4; ++k) PlayerPrefs::DeleteKey(NewCountKey(k));
        Load("BoxGame");
        // The first frame runs before the controller is looked up and used.
        world.Frame();
        c = Find("Main Camera")->GetComponent<BoxGameController>();
        ASSERT_NE(c, nullptr);
    }
    Boxplayer* Boxer(int seat) const {
        return c->Player[static_cast<size_t>(seat)]->GetComponent<Boxplayer>();
    }
    // A press is only queued here and acts when the next frame runs, so the tests step a frame
    // between Punch and Unpunch.
    void Punch(int seat) { input().Queue({InputEvent::Kind::Press, seat, {}, {}}); }
    void Unpunch(int seat) { input().Queue({InputEvent::Kind::Release, seat, {}, {}}); }
    int Total() const { return c->ColorCount[0] + c->ColorCount[1] + c->ColorCount[2] + c->ColorCount[3]; }
    // An object that does not exist counts as not shown, and only its own active flag is read, not
    // that of its parents.
    bool Shown(const std::string& name) const {
        GameObject* o = world.Find(name);
        return o && o->activeSelf();
    }
    std::vector<int> Points() const {
        std::vector<int> p;
        // The -1 keeps a key that was never written apart from a written 0, which is how the end
        // test tells a single match's tie from a cups tie.
        for (int k = 0; k < 4; ++k) p.push_back(PlayerPrefs::HasKey(NewCountKey(k)) ? PlayerPrefs::GetInt(NewCountKey(k)) : -1);
        return p;
    }
    BoxGameController* c = nullptr;
};

TEST_F(BoxTest, PunchesBeforeTheStartTakeNothing) {
    Play(4, 0, 0);
    Seconds(0.3);
    Punch(0);
    world.Frame();
    Unpunch(0);
    // The punch itself is played before the start; only the take is held back.
    EXPECT_TRUE(Boxer(0)->GetComponent<Animation>()->IsPlaying("HandAnimation"));
    Seconds(0.5);
    EXPECT_FALSE(c->IsStart);
    EXPECT_EQ(Total(), 0) << "the box is locked until the start";
    EXPECT_FALSE(Shown("BoxLightRed"));
}

TEST_F(BoxTest, TwoPadsInOneFrameGiveTheFaceToOneSeat) {
    Play(4, 0, 0);
    Seconds(1.3);
    ASSERT_TRUE(c->IsStart);
    // The face is set by hand, so the score to expect is known.
    c->ShowFace(3);  // +3
    // The counter may already hold vibrations from earlier, so only its growth is compared.
    const int vibrations = OptionsIntro::Instance ? OptionsIntro::Instance->vibrateCount : 0;
    Punch(0);
    Punch(1);
    world.Frame();
    Unpunch(0);
    Unpunch(1);
    Seconds(0.1);
    // If both punches had counted, the total would be 6. Which of the two seats gets the face is
    // left open.
    EXPECT_EQ(Total(), 3) << "one take of the +3";
    EXPECT_TRUE(c->ColorCount[0] == 3 || c->ColorCount[1] == 3);
    EXPECT_TRUE(c->PressButton) << "locked after the take";
    ASSERT_TRUE(OptionsIntro::Instance);
    EXPECT_EQ(OptionsIntro::Instance->vibrateCount - vibrations, 2) << "both pads were hit";
    for (int k : {0, 1}) {
        Boxplayer* b = Boxer(k);
        EXPECT_EQ(b->ButtonObject->transform().position(), b->PadPressedPoint) << "both pads give";
    }
    const int winnerSeat = c->ColorCount[0] == 3 ? 0 : 1;
    EXPECT_TRUE(c->BoxLight[static_cast<size_t>(winnerSeat)]->activeSelf());
    EXPECT_FALSE(c->BoxLight[static_cast<size_t>(1 - winnerSeat)]->activeSelf());
    // The lock lifts 0.8 s after the take, the pads are back after 0.2 s.
    Seconds(0.2);
    EXPECT_EQ(Boxer(0)->ButtonObject->transform().position(), Boxer(0)->PadRestPoint);
    // With the earlier waits this is about 0.92 s after the punch, just past the 0.8 s lock.
    Seconds(0.6);
    EXPECT_FALSE(c->PressButton);
    EXPECT_FALSE(c->BoxLight[static_cast<size_t>(winnerSeat)]->activeSelf());
}

TEST_F(BoxTest, TheBombCostsFive) {
    Play(4, 0, 0);
    Seconds(1.3);
    c->ShowFace(5);
    EXPECT_TRUE(c->IsBomb);
    // The number given to ShowFace is not the image number: face 5 shows Img4.
    EXPECT_TRUE(Shown("Img4"));
    EXPECT_FALSE(Shown("Img0"));
    Punch(2);
    world.Frame();
    Unpunch(2);
    Seconds(0.1);
    // Scores have no floor at zero: from 0 the bomb leads to -5.
    EXPECT_EQ(c->ColorCount[2], -5);
    EXPECT_EQ(world.Find("ColorTextGreen")->GetComponent<Text>()->text(), "-5");
    // The popup's label has the plain name Text, so it is told apart by its parent, ScorePopup,
    // and by its content.
    bool label = false;
    for (auto& o : world.objects())
        if (o->name == "Text" && o->GetComponent<Text>() && o->GetComponent<Text>()->text() == "-5" &&
            o->transform().parent() && o->transform().parent()->gameObject().name == "ScorePopup")
            label = true;
    EXPECT_TRUE(label) << "the popup shows the bomb's value";
}

TEST_F(BoxTest, PunchingTooFastLeavesTheBoxerDizzyForThreeSeconds) {
    Play(4, 0, 0);
    Seconds(1.3);
    // Each pass of the loop takes one frame plus 0.3 s, about 0.32 s, so the fourth punch comes
    // about 0.95 s after the first.
    Boxplayer* red = Boxer(0);
    // Four punches 0.3 s apart.
    for (int i = 0; i < 4; ++i) {
        Punch(0);
        world.Frame();
        Unpunch(0);
        Seconds(0.3);
    }
    EXPECT_FALSE(red->IsMove);
    EXPECT_TRUE(Shown("DizzyRed"));
    const int before = c->ColorCount[0];
    c->BoxPlay();
    Punch(0);
    world.Frame();
    Unpunch(0);
    Seconds(0.2);
    EXPECT_EQ(c->ColorCount[0], before) << "a dizzy boxer does not punch";
    // Counted from the fourth punch, 0.3 + 1/60 + 0.2 + 2.6 s have now passed, about 3.12 s, so
    // the stun has just ended.
    Seconds(2.6);  // 3 s after the fourth punch
    EXPECT_TRUE(red->IsMove);
    EXPECT_FALSE(Shown("DizzyRed"));
    // The count is back at 0 after the stun, so the next punch does not bring on another one.
    EXPECT_EQ(red->PunchCount, 0);

    // Punches a little over a second apart never add up.
    Boxplayer* blue = Boxer(1);
    // Six punches are two more than the four that stunned Red, so a count that never lapsed would
    // show here.
    for (int i = 0; i < 6; ++i) {
        Punch(1);
        world.Frame();
        Unpunch(1);
        Seconds(1.1);
    }
    EXPECT_TRUE(blue->IsMove);

    // Dizzy when the match ends: it stays stopped when the stun wears off.
    while (c->time > 1.5f) world.Frame();
    // The clock has at most 1.5 s left and the four punches take about 1.27 s, so the stun begins
    // before the end and wears off after it.
    for (int i = 0; i < 4; ++i) {
        Punch(0);
        world.Frame();
        Unpunch(0);
        Seconds(0.3);
    }
    ASSERT_FALSE(red->IsMove);
    Seconds(3.5);
    ASSERT_TRUE(c->IsGameOver);
    // The dizzy sign goes away as usual, but the boxer is not set moving again once the match is
    // over.
    EXPECT_FALSE(red->IsMove);
    EXPECT_FALSE(Shown("DizzyRed"));

}

TEST_F(BoxTest, TheEnd) {
    // A top of exactly 0 is a tie; a single match's tie writes no keys.
    struct Row {
        int players, cups;
        std::array<int, 4> scores;
        std::vector<std::string> banners;
        std::vector<int> points;
    };
    // A top below zero still wins: with -5, -1, -3, -10 Blue is first and the places give 1, 3, 2,
    // 0. With three players the third place gets 0 and the fourth seat's key stays unwritten.
    // Seats sharing a top other than 0 each get their banner.
    const Row rows[] = {
        {4, 0, {0, -5, 0, -2}, {"GameOverTie"}, {-1, -1, -1, -1}},
        {4, 1, {0, -5, 0, -2}, {"GameOverTie"}, {0, 0, 0, 0}},
        {4, 1, {-5, -1, -3, -10}, {"WinBlue"}, {1, 3, 2, 0}},
        {4, 1, {5, 3, 1, 0}, {"WinRed"}, {3, 2, 1, 0}},
        {3, 1, {2, 4, 1, 0}, {"WinBlue"}, {2, 3, 0, -1}},
        {4, 0, {6, 6, 1, 0}, {"WinRed", "WinBlue"}, {-1, -1, -1, -1}},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(testing::Message() << row.players << " players, cups " << row.cups);
        Play(row.players, 0, row.cups);
        Seconds(1.3);
        // All four boxers are stopped, so the scores set below stay as they are until the end.
        for (int k = 0; k < 4; ++k) Boxer(k)->IsMove = false;  // nobody punches
        c->ColorCount = row.scores;
        // The match ends 40 s after the start, at about 41.2 s. This wait ends at about 41.1 s and
        // the next one at 41.4 s, one on each side of the end.
        Seconds(39.8);
        EXPECT_FALSE(c->IsGameOver);
        Seconds(0.3);
        ASSERT_TRUE(c->IsGameOver);
        std::set<std::string> shown;
        for (const char* b : {"WinRed", "WinBlue", "WinGreen", "WinYellow", "GameOverTie"})
            if (Shown(b)) shown.insert(b);
        // The whole set is compared, so a banner that should have stayed hidden fails the test
        // too.
        EXPECT_EQ(shown, std::set<std::string>(row.banners.begin(), row.banners.end()));
        EXPECT_EQ(Points(), row.points);
        EXPECT_EQ(c->TournamentArray.front(), *std::max_element(row.scores.begin(), row.scores.end()));
        // The faces stop flipping.
        const int face = c->BlockCount;
        Seconds(1);
        EXPECT_EQ(c->BlockCount, face);
    }
}

TEST_F(BoxTest, BotMatchesEndWithWinnersAcrossTheSeats) {
    std::set<int> winners;
    for (std::uint64_t seed = 1; seed <= 30; ++seed) {
        // The seed is set before the scene loads, so draws made during loading follow from it as
        // well.
        world.random().Seed(seed);
        Play(1, 1, 0);
        // Seat 0 is loaded as the human player and turned into a bot afterwards.
        Boxer(0)->IsAIPlayer = true;  // all four seats punch on their own
        Seconds(41.5);
        ASSERT_TRUE(c->IsGameOver) << "seed " << seed;
        for (int k = 0; k < 4; ++k)
            if (c->WinObject[k]->activeSelf()) winners.insert(k);
    }
    // Three different seats have to win at least once in the 30 matches. A shared win adds each
    // seat whose banner is shown.
    EXPECT_GE(winners.size(), 3u);
}

TEST(BoxRunner, OnePlayerCupsMatchWritesPlacePoints) {
    // The end at 41.2 s plus 3 s for the scoreboard makes 44.2 s, so 45 s is enough to see both.
    test::SimRun r = test::RunSim("--scene BoxGame --set PlayerNumers=1 --set NeedBot=1 --set IsCups=1 --seconds 45");
    ASSERT_EQ(r.status, 0);
    const double over = r.ShownAt("GameOverPanel");
    EXPECT_NEAR(over, 41.2, 0.05) << "40 s from the start at 1.2 s";
    std::vector<int> values;
    for (auto& [key, value] : r.PointWrites()) values.push_back(value);
    ASSERT_GE(values.size(), 4u);
    // The bots' scores are not fixed, so both outcomes are accepted: some seat was given the 3
    // points of a first place, or every value written is 0, as in a tie.
    const bool winner = std::find(values.begin(), values.end(), 3) != values.end();
    const bool tie = std::count(values.begin(), values.end(), 0) == static_cast<long>(values.size());
    EXPECT_TRUE(winner || tie);
    EXPECT_NEAR(r.EventAt("scene", "TournamentScene"), over + 3, 0.02);
}

}  // namespace
}  // namespace jv
