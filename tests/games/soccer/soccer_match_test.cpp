/*
 * Plays the soccer scene through its game controller and checks seating, movement, the clock,
 * goals, the end of a match and the tournament points. Play stores the seats, clears old points
 * and loads the scene; ToKickOff then runs frames until the controller reports the start. Most
 * match tests call RedGoal and BlueGoal directly, so the score does not hang on the ball. Points
 * are read back from the player preferences, sounds and host calls from recorders. The last test
 * runs a match through the separate runner and reads its events.
 */
#include <gtest/gtest.h>

#include <array>
#include <set>
#include <string>
#include <vector>

#include "games/soccer/soccer_game_controller.h"
#include "games/soccer/soccer_player.h"
#include "games/soccer/soccer_scene.h"
#include "platform/audio/audio.h"
#include "platform/engine/animation.h"
#include "platform/engine/game_object.h"
#include "platform/store/player_prefs.h"
#include "shell/seats.h"
#include "tests/support/scene_fixture.h"
#include "tests/support/sim_run.h"

namespace jv {
namespace {

class SoccerTest : public test::SceneFixture {
protected:
    SoccerTest() {
        world.RegisterScene("Soccer", BuildSoccerScene);
        RegisterMatchExits();
        // An empty scene under the scoreboard's name gives the load after a cups match a target
        // that can be checked by name.
        world.RegisterScene("TournamentSceneVS", [] {});
        Audio::SetBackend(&audio);
    }
    // The backend points at this fixture's own recorder, so it is cleared before that member is
    // destroyed.
    ~SoccerTest() override { Audio::SetBackend(nullptr); }

    void Play(int players, int needBot, int cups) {
        StoreSeats(players, needBot, cups);
        // Preferences outlive a scene load. Without this, points from an earlier row would look
        // like points written by the next match.
        for (int k = 0; k < 4; ++k) PlayerPrefs::DeleteKey(NewCountKey(k));
        Load("Soccer");
        world.Frame();
        // Looked up again after each load, because the controller belongs to the scene just built.
        c = Find("Main Camera")->GetComponent<SoccerGameController>();
        ASSERT_NE(c, nullptr);
    }
    // Frames until the match starts: StartGame runs 1.2 s after the scene.
    void ToKickOff() {
        while (!c->IsStart) world.Frame();
    }
    // False for a missing object as well as for an inactive one.
    bool Shown(const std::string& name) const {
        GameObject* o = world.Find(name);
        return o && o->activeSelf();
    }
    std::string Label(const std::string& name) const { return world.Find(name)->GetComponent<Text>()->text(); }
    std::vector<int> Points() const {
        std::vector<int> p;
        // -1 stands for a key that was not written, which keeps it apart from the 0 a losing team
        // gets.
        for (int k = 0; k < 4; ++k) p.push_back(PlayerPrefs::HasKey(NewCountKey(k)) ? PlayerPrefs::GetInt(NewCountKey(k)) : -1);
        return p;
    }
    std::vector<std::string> Active() const {
        std::vector<std::string> names;
        for (auto& p : c->ActivePlayers) names.push_back(p->name);
        return names;
    }
    RecordingAudio audio;
    SoccerGameController* c = nullptr;
};

TEST_F(SoccerTest, SeatsByThePlayerCountAlone) {
    struct Row {
        int players, needBot;
        std::vector<std::string> active;
    };
    // The two one-player rows differ only in NeedBot and expect the same seats. With two or three
    // people NeedBot is 1, yet no bot fills the free places.
    const Row rows[] = {
        {1, 0, {"PlayerRed", "AiPlayerBlue"}},
        {1, 1, {"PlayerRed", "AiPlayerBlue"}},
        {2, 1, {"PlayerRed", "PlayerBlue"}},
        {3, 1, {"PlayerRed", "PlayerBlue", "PlayerGreen"}},
        {4, 0, {"PlayerRed", "PlayerBlue", "PlayerGreen", "PlayerYellow"}},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(testing::Message() << row.players << " players, NeedBot " << row.needBot);
        Play(row.players, row.needBot, 0);
        EXPECT_EQ(Active(), row.active);
        EXPECT_EQ(c->ActiveP, static_cast<int>(row.active.size()));
        EXPECT_TRUE(Shown("JoystickRed"));
        EXPECT_EQ(Shown("JoystickBlue"), row.players >= 2) << "the bot gets no stick";
        // The bot object exists at every player count here and is merely inactive with two or more
        // people, so it is reached through the controller's reference.
        GameObject* bot = c->AiPlayer.get();
        ASSERT_NE(bot, nullptr);
        EXPECT_EQ(bot->activeSelf(), row.players == 1);
        EXPECT_TRUE(bot->GetComponent<SoccerPlayer>()->IsAIPlayer);
    }
}

TEST_F(SoccerTest, APersonRunsWhereTheStickPointsAndFacesThere) {
    Play(4, 0, 0);
    GameObject* red = c->Player[0].get();
    const Vector2 from = red->transform().position2D();
    input().SetSeatStick(0, {0, 1});
    // The stick is already held, and 1.0 s after Play's single frame is still short of the start
    // at 1.2 s.
    Seconds(1.0);
    EXPECT_EQ(red->transform().position2D(), from) << "nobody moves before the start";
    ToKickOff();
    Seconds(0.5);
    const Vector2 moved = red->transform().position2D() - from;
    EXPECT_NEAR(moved.y, 0.5f * red->GetComponent<SoccerPlayer>()->MoveSpeed, 0.15f);
    EXPECT_NEAR(moved.x, 0, 0.05f);
    EXPECT_NEAR(red->transform().angle2D(), 0, 2.0f) << "its up axis turned to the stick";
    EXPECT_TRUE(red->GetComponent<Animation>()->IsPlaying("PlayerMoveAnimation"));
    input().SetSeatStick(0, {0, 0});
    world.Frame();
    EXPECT_TRUE(red->GetComponent<Animation>()->IsPlaying("PlayerStopAnimation"));
}

TEST_F(SoccerTest, TheClockReadsWholeSecondsAndWarnsOnce) {
    Play(4, 0, 0);
    ToKickOff();
    EXPECT_EQ(Label("TimerText"), "02 : 00");
    // 0.4 s into the match, 119.6 s are left: one minute 59, never "01 : 60".
    for (int i = 0; i < 24; ++i) world.Frame();
    EXPECT_NEAR(c->time, 119.6f, 1e-3f);
    EXPECT_EQ(Label("TimerText"), "01 : 59");

    // A goal pauses play just as the last two seconds begin; the warning
    // still plays, once.
    while (c->time > 2.05f) world.Frame();
    c->BlueGoal();
    // Longer than the 2.05 s left, so the match can only be over if the clock runs on through the
    // break after a goal.
    Seconds(3);
    EXPECT_TRUE(c->IsGameOver);
    EXPECT_EQ(audio.Count("countdown_last"), 1);
    EXPECT_EQ(Label("TimerText"), "00 : 00");
}

TEST_F(SoccerTest, TheThirdGoalEndsTheMatchAtOnce) {
    Play(4, 0, 1);
    ToKickOff();
    c->RedGoal();
    EXPECT_FALSE(c->BallObject->activeSelf()) << "the ball is off until the kick-off";
    EXPECT_TRUE(Shown("GoalAnimationRed"));
    // Outlasts the break after a goal, when the ball is put back on the centre spot.
    Seconds(2.6);
    EXPECT_TRUE(c->BallObject->activeSelf());
    EXPECT_FALSE(Shown("GoalAnimationRed"));
    EXPECT_EQ(c->BallObject->transform().position2D(), Vector2(0, 0));
    // No frames run between these calls, so goals count even while the ball is off. The score goes
    // from 1 : 0 to 2 : 1, and Red's next goal is its third.
    c->BlueGoal();
    c->RedGoal();
    EXPECT_FALSE(c->IsGameOver);
    c->RedGoal();
    EXPECT_TRUE(c->IsGameOver) << "at once, not when the clock runs out";
    EXPECT_TRUE(Shown("GameOverPanel"));
    EXPECT_TRUE(Shown("WinRed"));
    EXPECT_TRUE(Shown("WinYellow"));
    EXPECT_FALSE(Shown("WinBlue"));
    // Red's key carries the points for Red and Yellow, Blue's for Blue and Green; the other two
    // stay unwritten.
    EXPECT_EQ(Points(), (std::vector<int>{3, 0, -1, -1})) << "only the team keys";
    EXPECT_EQ(Label("RedGoalsText"), "3");
    for (int k = 0; k < 4; ++k) EXPECT_FALSE(c->Player[k]->GetComponent<SoccerPlayer>()->IsSMove);

    // The clock stands still, and a ball that rolls in afterwards changes
    // nothing on the board.
    const std::string clock = Label("TimerText");
    c->BlueGoal();
    Seconds(1);
    EXPECT_EQ(Label("TimerText"), clock);
    EXPECT_EQ(Label("BlueGoalsText"), "1");
    EXPECT_EQ(HostCalls("show_Inter_Ad"), 1);
    // With the second above this makes 3.1 s since the end, just past the 3 s wait for the
    // scoreboard.
    Seconds(2.1);
    EXPECT_EQ(world.activeScene().name, "TournamentSceneVS");
}

TEST_F(SoccerTest, TheEndOfTheClock) {
    // With one person the bot is all of team Blue: neither side has its
    // second member on the field, so no points are written whoever wins.
    struct Row {
        int players, red, blue;
        std::vector<std::string> banners;
        std::vector<int> points;
    };
    // Points need a winner with both members on the field: with three people Blue has Green and
    // writes 3, while Red lacks Yellow and writes nothing. A tie writes nothing either.
    const Row rows[] = {
        {4, 1, 1, {"GameOverTie"}, {-1, -1, -1, -1}},
        {4, 0, 2, {"WinBlue", "WinGreen"}, {0, 3, -1, -1}},
        {3, 0, 1, {"WinBlue", "WinGreen"}, {0, 3, -1, -1}},
        {3, 1, 0, {"WinRed"}, {-1, -1, -1, -1}},
        {1, 2, 0, {"WinRed"}, {-1, -1, -1, -1}},
        {1, 0, 2, {"WinBlue"}, {-1, -1, -1, -1}},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(testing::Message() << row.players << " players, " << row.red << " : " << row.blue);
        Play(row.players, 1, 1);
        ToKickOff();
        // The bot stands still: the goals are the row's.
        c->AiPlayer->GetComponent<SoccerPlayer>()->IsSMove = false;
        // No row gives a side three goals, so the clock alone ends these matches.
        for (int i = 0; i < row.red; ++i) c->RedGoal();
        for (int i = 0; i < row.blue; ++i) c->BlueGoal();
        // The two waits, 119.0 and 120.1 s after the start, lie on either side of the 120 s clock.
        Seconds(119.0);
        EXPECT_FALSE(c->IsGameOver);
        Seconds(1.1);
        ASSERT_TRUE(c->IsGameOver);
        // Comparing whole sets also catches a banner that should have stayed hidden.
        std::set<std::string> shown;
        for (const char* b : {"WinRed", "WinBlue", "WinGreen", "WinYellow", "GameOverTie"})
            if (Shown(b)) shown.insert(b);
        EXPECT_EQ(shown, std::set<std::string>(row.banners.begin(), row.banners.end()));
        EXPECT_EQ(Points(), row.points);
        for (auto& p : c->ActivePlayers) EXPECT_FALSE(p->GetComponent<SoccerPlayer>()->IsSMove) << p->name;
        EXPECT_EQ(HostCalls("show_Inter_Ad"), 1);
        // The recorded calls pile up over the loop, and each row expects exactly one ad.
        host.calls.clear();
    }
}

// Both sides driven by the bot's logic: over many kick-offs each team wins
// some matches, so neither side's half or goal is the easier one.
TEST_F(SoccerTest, BotsAgainstBotsWinOnBothSides) {
    std::array<int, 3> results{};  // Red wins, Blue wins, draws
    for (std::uint64_t seed = 1; seed <= 30; ++seed) {
        // Seeded before the load, so random draws made while the scene is built follow the seed
        // too.
        world.random().Seed(seed);
        StoreSeats(1, 1, 0);
        // Loaded without Play, whose extra frame would run the players' Start before Red is made a
        // bot.
        Load("Soccer");
        c = Find("Main Camera")->GetComponent<SoccerGameController>();
        // Before the players' Start, which sets up a bot's box.
        auto* red = c->Player[0]->GetComponent<SoccerPlayer>();
        red->IsAIPlayer = true;
        // With equal speeds the two sides differ by their half and goal, not by pace.
        red->MoveSpeed = c->AiPlayer->GetComponent<SoccerPlayer>()->MoveSpeed;
        // The limit is 122 s of frames: 1.2 s before the start, 120 s of clock and a little to
        // spare.
        for (int frame = 0; frame < 122 * 60 && !c->IsGameOver; ++frame) world.Frame();
        ASSERT_TRUE(c->IsGameOver) << "seed " << seed;
        ++results[c->RedGoals > c->BlueGoals ? 0 : c->BlueGoals > c->RedGoals ? 1 : 2];
    }
    // Three wins in 30 is a low bar: it shows that a side can win, not that the sides are evenly
    // matched.
    EXPECT_GE(results[0], 3) << "Red wins " << results[0] << ", Blue " << results[1] << ", draws " << results[2];
    EXPECT_GE(results[1], 3) << "Red wins " << results[0] << ", Blue " << results[1] << ", draws " << results[2];
}

TEST(SoccerRunner, OnePersonAgainstTheBotInCupsWritesNoPoints) {
    // 125 s covers the 1.2 s lead-in, the full 120 s clock and the 3 s before the scoreboard,
    // 124.2 s in all.
    test::SimRun r = test::RunSim("--scene Soccer --set PlayerNumers=1 --set NeedBot=1 --set IsCups=1 --seconds 125");
    ASSERT_EQ(r.status, 0);
    const double over = r.ShownAt("GameOverPanel");
    ASSERT_GT(over, 1.2) << "the match never ended";
    // An upper limit only, since a third goal may end the match sooner.
    EXPECT_LE(over, 121.3);
    EXPECT_TRUE(r.PointWrites().empty()) << "team Blue's bot has no second member";
    const double tie = r.ShownAt("GameOverTie"), red = r.ShownAt("WinRed"), blue = r.ShownAt("WinBlue");
    // Each comparison adds 1 when that banner came up at the same moment as the panel, so the sum
    // counts the results shown.
    EXPECT_EQ((tie == over) + (red == over) + (blue == over), 1) << "one result";
    EXPECT_LT(r.ShownAt("WinGreen"), 0);
    // The two-team scoreboard is loaded 3 s after the end.
    EXPECT_NEAR(r.EventAt("scene", "TournamentSceneVS"), over + 3, 0.02);
}

}  // namespace
}  // namespace jv
