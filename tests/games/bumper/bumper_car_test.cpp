/*
 * Plays the Bumpercar scene in a world stepped by hand and checks lives, walls, knock-outs, place
 * points and how cars move. Every test goes through Play, which stores the seats, loads the scene
 * and leaves its controller in c. Tests then set the controller's public fields or press a seat,
 * run frames or seconds, and read the result from named scene objects and stored points. Seats are
 * numbered Red, Blue, Green, Yellow, while PlayerLines has its own order.
 */
#include <gtest/gtest.h>

#include <array>
#include <string>
#include <vector>

#include "games/bumper/ball_playerscript.h"
#include "games/bumper/bumper_car_game_controller.h"
#include "games/bumper/bumper_scene.h"
#include "platform/engine/game_object.h"
#include "platform/store/player_prefs.h"
#include "shell/seats.h"
#include "tests/support/scene_fixture.h"

namespace jv {
namespace {

class BumperTest : public test::SceneFixture {
protected:
    BumperTest() {
        world.RegisterScene("Bumpercar", BuildBumpercarScene);
        RegisterMatchExits();
    }
    // May be called again within one test: it reloads the scene and points c at the new
    // controller. The seats are stored before Load so that the match starts with them.
    void Play(int players, int needBot, int cups = 0) {
        StoreSeats(players, needBot, cups);
        // Points left by an earlier match would hide a seat that this one never writes, so the
        // keys go first.
        for (int k = 0; k < 4; ++k) PlayerPrefs::DeleteKey(NewCountKey(k));
        Load("Bumpercar");
        world.Frame();
        c = Find("Main Camera")->GetComponent<BumperCarGameController>();
        ASSERT_NE(c, nullptr);
    }
    bool Active(const std::string& name) const {
        GameObject* o = world.Find(name);
        return o && o->activeSelf();
    }
    GameObject* Car(int seat) const { return world.Find(kSeatObjectNames[static_cast<size_t>(seat)]); }
    // Gives -1 for a key that was never written, which keeps an unscored seat apart from one that
    // scored 0.
    std::vector<int> Points() const {
        std::vector<int> p;
        for (int k = 0; k < 4; ++k) p.push_back(PlayerPrefs::HasKey(NewCountKey(k)) ? PlayerPrefs::GetInt(NewCountKey(k)) : -1);
        return p;
    }
    int Explosions() const {
        int n = 0;
        for (auto& o : world.objects())
            if (o->name == "Explosion" && !o->IsDestroying()) ++n;
        return n;
    }
    BumperCarGameController* c = nullptr;
};

TEST_F(BumperTest, GoalsNeverTakeLivesOrBallsBelowZero) {
    Play(4, 0);
    c->BallCount = 2;
    // Red starts with 5 lives, so the last two goals find it at 0, and the last five find
    // BallCount at 0. No frame runs in between, so no knock-out is handled here.
    for (int i = 0; i < 7; ++i) c->Call("RedTeam");
    EXPECT_EQ(c->RedCount, 0);
    EXPECT_EQ(c->BallCount, 0);
    // A ball in the goal of a seat already at 0 still frees its slot.
    c->BallCount = 3;
    c->Call("RedTeam");
    EXPECT_EQ(c->RedCount, 0);
    EXPECT_EQ(c->BallCount, 2);
    c->Call("GreenTeam");
    EXPECT_EQ(c->GreenCount, 4);
    EXPECT_EQ(c->BlueCount, 5);
    EXPECT_EQ(c->YellowCount, 5);
}

TEST_F(BumperTest, EmptySeatsAreWalledFromTheStart) {
    struct Row {
        int players, needBot;
        std::array<bool, 4> wall;      // WallLines, seat order
        std::array<bool, 4> line;      // PlayerLines by their own index: Red, Blue, Yellow, Green
        std::array<bool, 4> counter;   // life counters, seat order
    };
    // Three players without a bot show the two orders: Yellow, seat 3, is the empty one, so its
    // wall and counter are the last entries, but its line is entry 2. One player alone gets four
    // seats even with NeedBot 0.
    const Row rows[] = {
        {2, 0, {false, false, true, true}, {true, true, false, false}, {true, true, false, false}},
        {3, 0, {false, false, false, true}, {true, true, false, true}, {true, true, true, false}},
        {2, 1, {false, false, false, false}, {true, true, true, true}, {true, true, true, true}},
        {1, 0, {false, false, false, false}, {true, true, true, true}, {true, true, true, true}},
        {4, 1, {false, false, false, false}, {true, true, true, true}, {true, true, true, true}},
        {0, 1, {false, false, false, false}, {false, false, false, false}, {false, false, false, false}},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(testing::Message() << row.players << " players, NeedBot " << row.needBot);
        Play(row.players, row.needBot);
        for (int k = 0; k < 4; ++k) {
            const std::string colour = SeatColorName(k);
            EXPECT_EQ(Active("WallLine" + colour), row.wall[k]) << "wall " << colour;
            EXPECT_EQ(Active("CountText" + colour), row.counter[k]) << "counter " << colour;
            ASSERT_TRUE(c->PlayerLines[k]);
            EXPECT_EQ(c->PlayerLines[k]->activeSelf(), row.line[k]) << "PlayerLines[" << k << "]";
        }
        EXPECT_EQ(c->PlayerLines[2]->name, "PlayerLineYellow");
        EXPECT_EQ(c->PlayerLines[3]->name, "PlayerLineGreen");
    }
}

TEST_F(BumperTest, OneKnockOutPerFrameInSeatOrder) {
    // The last two reach 0 together: Red goes first; Blue has already won
    // when its own car blows up a frame later.
    Play(2, 0, 1);
    Seconds(1.3);
    ASSERT_TRUE(c->IsStart);
    c->RedCount = 0;
    c->BlueCount = 0;
    world.Frame();
    EXPECT_TRUE(c->IsRed);
    EXPECT_FALSE(c->IsBlue) << "one seat per frame";
    EXPECT_EQ(Explosions(), 1);
    EXPECT_TRUE(Active("WallLineRed"));
    EXPECT_FALSE(c->PlayerLines[0]->activeSelf());
    EXPECT_FALSE(c->IsGameOver);

    // Red is already out, so Blue is the last car: this frame names it winner with 3 points and
    // also blows up its car, whose lives are 0.
    world.Frame();
    EXPECT_TRUE(c->IsGameOver);
    EXPECT_TRUE(c->IsBlue);
    EXPECT_GE(ShownAt("WinBlue"), 0);
    EXPECT_EQ(Explosions(), 2);
    EXPECT_EQ(c->Names, (std::vector<std::string>{"PlayerRed", "PlayerBlue"}));
    EXPECT_EQ(Points(), (std::vector<int>{0, 3, -1, -1}));
    world.Frame();
    EXPECT_EQ(Car(1), nullptr);
    // With cups on, the match leaves for the tournament after a short delay; a single match shows
    // its buttons instead.
    Seconds(3.1);
    EXPECT_EQ(world.activeScene().name, "TournamentScene");
}

TEST_F(BumperTest, PlacePointsOfItsOwnTable) {
    struct Row {
        int players, needBot, cups;
        // Seats whose lives are set to 0, in turn; the one left out wins and gets 3. In the first
        // row Green goes first for 0, Red next for 1, Yellow for 2, and Blue remains.
        std::vector<int> outOrder;
        std::vector<int> points;  // per seat; -1 never written
    };
    const Row rows[] = {
        {1, 0, 1, {2, 0, 3}, {1, 3, 0, 2}},   // four seats: 0, 1, 2 and the last car 3
        {3, 1, 1, {3, 1, 0}, {2, 1, 3, 0}},   // three players and a bot: still four seats
        {3, 0, 1, {2, 0}, {1, 3, 0, -1}},     // three players: the second out scores 1
        {2, 0, 1, {1}, {3, 0, -1, -1}},       // two players: 3 and 0
        {4, 0, 0, {0, 1, 2}, {-1, -1, -1, -1}},  // a single match writes nothing
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(testing::Message() << row.players << " players, NeedBot " << row.needBot << ", cups " << row.cups);
        Play(row.players, row.needBot, row.cups);
        Seconds(1.3);
        // The count runs on from row to row, so each match is measured against its value before
        // the knock-outs.
        int ads = HostCalls("show_Inter_Ad");
        for (int seat : row.outOrder) {
            c->Lives(seat) = 0;
            // The controller handles one seat per frame, so each knock-out is finished before the
            // next is set and the order stays as listed.
            world.Frames(2);
        }
        world.Frames(2);
        EXPECT_TRUE(c->IsGameOver);
        EXPECT_EQ(Points(), row.points);
        EXPECT_EQ(HostCalls("show_Inter_Ad"), ads + 1);
        if (row.cups == 0) {
            Seconds(2.1);
            EXPECT_TRUE(Active("GameOverButtons"));
        }
    }
}

TEST_F(BumperTest, HumanCarMovesOnlyOnceStartedAndPressed) {
    Play(4, 0);
    GameObject* red = Car(0);
    GameObject* blue = Car(1);
    const Vector3 redAt = red->transform().position(), blueAt = blue->transform().position();
    Seconds(0.3);
    input().PressSeat(0);  // during the countdown: sets the direction only
    input().ReleaseSeat(0);
    // 0.3 s and 0.8 s together still end before the match starts.
    Seconds(0.8);
    EXPECT_EQ(red->transform().position(), redAt) << "not before StartGame";
    Seconds(1.0);
    EXPECT_LT(red->transform().position().x, redAt.x - 1) << "the first press sends the car backwards";
    EXPECT_EQ(blue->transform().position(), blueAt) << "a car that was never pressed stays put";

    // Each press reverses it; it never stops.
    input().PressSeat(0);
    // Releasing is not a stop: the half second of travel measured below happens with nothing
    // pressed.
    input().ReleaseSeat(0);
    const float before = red->transform().position().x;
    Seconds(0.5);
    EXPECT_GT(red->transform().position().x, before + 1);
    auto* car = red->GetComponent<BallPlayerscript>();
    EXPECT_GT(car->curSpeed, 0);
    EXPECT_TRUE(car->IsMove);
}

TEST_F(BumperTest, BotsFollowTheNearestBallAlongTheirSide) {
    Play(1, 1);
    Seconds(1.3);
    GameObject* green = Car(2);  // runs along y on the left side
    auto* bot = green->GetComponent<BallPlayerscript>();
    ASSERT_TRUE(bot->IsAIPlayer);
    const float x = green->transform().position().x;
    c->BallCount = 4;  // no launches to distract it
    GameObject* ball = World::Current().Instantiate(c->ball, {-3, 2.5f, 0}, Quaternion::identity());
    // A ball at rest keeps the target height at 2.5 for the whole second.
    ball->GetComponent<Rigidbody2D>()->SetVelocity({0, 0});
    Seconds(1.0);
    EXPECT_NEAR(green->transform().position().y, 2.5f, 0.3f);
    EXPECT_NEAR(green->transform().position().x, x, 0.05f) << "it keeps to its side";
}

}  // namespace
}  // namespace jv

namespace jv {
namespace {

TEST_F(BumperTest, BotsPlayAMatchToItsEnd) {
    Play(1, 1);
    Seconds(180);
    EXPECT_TRUE(c->IsGameOver);
    EXPECT_TRUE(Active("GameOverButtons"));
    EXPECT_TRUE(c->IsRed) << "the human never pressed";
    int winners = 0;
    // Each banner that is showing adds one, so a sum of 1 rules out both a missing winner and a
    // shared win.
    for (int k = 0; k < 4; ++k) winners += Active(std::string("Win") + SeatColorName(k));
    EXPECT_EQ(winners, 1);
}

}  // namespace
}  // namespace jv
