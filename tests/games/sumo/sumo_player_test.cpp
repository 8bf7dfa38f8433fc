#include "games/sumo/sumo_player.h"

#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "games/sumo/sumo_game_controller.h"
#include "games/sumo/sumo_scene.h"
#include "platform/audio/audio.h"
#include "platform/physics2d/physics2d.h"
#include "shell/options_intro.h"
#include "shell/seats.h"
#include "shell/service.h"
#include "tests/support/scene_fixture.h"

namespace jv {
namespace {

constexpr double kFrame = 1.0 / 60;

class SumoTest : public test::SceneFixture {
protected:
    SumoTest() {
        world.RegisterScene("Sumo", BuildSumoScene);
        RegisterMatchExits();
        Audio::SetBackend(&audio);
    }
    ~SumoTest() override { Audio::SetBackend(nullptr); }

    void Play(int players, int needBot, int cups = 0) {
        StoreSeats(players, needBot, cups);
        Load("Sumo");
        world.Frame();
    }
    void PlayStarted(int players, int needBot, int cups = 0) {
        Play(players, needBot, cups);
        Seconds(1.3);
        ASSERT_TRUE(Controller()->IsStart);
    }

    static GameObject* Seat(int k) { return Find(kSeatObjectNames[static_cast<size_t>(k)]); }
    static SumoPlayer* Wrestler(int k) {
        GameObject* o = Seat(k);
        return o ? o->GetComponent<SumoPlayer>() : nullptr;
    }
    static Rigidbody2D* Body(int k) { return Seat(k)->GetComponent<Rigidbody2D>(); }
    static SumoGameController* Controller() { return Find("Main Camera")->GetComponent<SumoGameController>(); }

    // Puts a wrestler somewhere with a velocity; physics picks it up at the next step.
    static void Place(int k, Vector2 at, float angle, Vector2 velocity = {}) {
        Seat(k)->transform().SetPosition(at);
        Seat(k)->transform().SetAngle2D(angle);
        Body(k)->SetVelocity(velocity);
        Body(k)->SetAngularVelocity(0);
    }
    // Stops a wrestler turning so its facing stays where a test put it.
    static void HoldFacing(int k) { Wrestler(k)->curSpeed = 0; }

    void Press(int seat) { input().Queue({InputEvent::Kind::Press, seat, {}, {}}); }
    void Release(int seat) { input().Queue({InputEvent::Kind::Release, seat, {}, {}}); }

    RecordingAudio audio;
};

TEST_F(SumoTest, SceneSeatsWrestlersAndSwitchesOnHumanButtons) {
    Play(2, 1);
    for (int k = 0; k < 4; ++k) {
        SCOPED_TRACE(kSeatObjectNames[static_cast<size_t>(k)]);
        ASSERT_TRUE(Seat(k));
        EXPECT_EQ(Seat(k)->tag, "Player");
        EXPECT_EQ(Wrestler(k)->IsAIPlayer, k >= 2) << "two players with bots: Green and Yellow are bots";
        EXPECT_EQ(Controller()->ActivePlayers.at(static_cast<size_t>(k)).get(), Seat(k));
        GameObject* button = Find(std::string("Button") + SeatColorName(k));
        EXPECT_EQ(button != nullptr, k < 2) << "only a human seat's button is on";
    }
    EXPECT_EQ(Find("Arena")->tag, "Ground");
    EXPECT_EQ(FindGameObjectsWithTag("Hazard").size(), 4u);
    GameObject* cam = Find("Main Camera");
    EXPECT_EQ(cam->tag, "MainCamera");
    EXPECT_TRUE(cam->GetComponent<Service>());
}

TEST_F(SumoTest, PressBeforeStartGameDoesNothing) {
    Play(1, 0);
    Seconds(0.5);
    ASSERT_FALSE(Controller()->IsStart);
    Vector2 at = Seat(0)->transform().position2D();
    float angle = Seat(0)->transform().angle2D();
    Press(0);
    Seconds(0.4);
    EXPECT_TRUE(Wrestler(0)->IsRotation);
    EXPECT_NE(Seat(0)->transform().angle2D(), angle) << "keeps spinning";
    EXPECT_LT(Vector2::Distance(Seat(0)->transform().position2D(), at), 1e-3f);
    // Still held when the match starts: the press was spent before it, so
    // the wrestler spins on until a new press.
    Seconds(0.5);
    ASSERT_TRUE(Controller()->IsStart);
    EXPECT_TRUE(Wrestler(0)->IsRotation);
    EXPECT_LT(Vector2::Distance(Seat(0)->transform().position2D(), at), 1e-3f);
}

TEST_F(SumoTest, PressStopsDeadThenPushesAlongTheFacingAndReleaseSpinsAgain) {
    PlayStarted(4, 0);
    // Drifting sideways and turning when the button goes down.
    Place(0, {0, -1}, 0, {3, 0});
    Body(0)->SetAngularVelocity(200);
    world.Frame();
    Press(0);
    world.Frame();
    SumoPlayer* red = Wrestler(0);
    EXPECT_FALSE(red->IsRotation);
    Vector2 v = Body(0)->velocity();
    Vector2 facing = Seat(0)->transform().up().xy();
    EXPECT_NEAR(v.x * facing.y - v.y * facing.x, 0, 1e-4) << "the sideways drift is gone";
    EXPECT_NEAR(Body(0)->angularVelocity(), 0, 1e-3);
    float angle = Seat(0)->transform().angle2D();
    Seconds(0.5);
    EXPECT_FLOAT_EQ(Seat(0)->transform().angle2D(), angle) << "no turning while pushing";
    EXPECT_GT(Vector2::Dot(Body(0)->velocity(), facing), 1.0f);
    EXPECT_EQ(Seat(0)->GetComponent<Animation>()->currentClip(), "PlayerMoveAnimation");
    Release(0);
    world.Frames(2);
    EXPECT_TRUE(red->IsRotation);
    EXPECT_NE(Seat(0)->transform().angle2D(), angle);
    EXPECT_EQ(Seat(0)->GetComponent<Animation>()->currentClip(), "PlayerStopAnimation");
}

TEST_F(SumoTest, BotIgnoresTheSeatButton) {
    PlayStarted(1, 0);
    // A bot seat has no active button; even a direct call leaves it alone.
    Wrestler(1)->IsRotation = true;
    Seat(1)->SendMessage("PressButton");
    EXPECT_TRUE(Wrestler(1)->IsRotation);
}

// The push rule: only a wrestler faster than 2 units/s and faster than the
// other shoves it. A huge `force` makes the shove stand out from the bump
// the collision itself gives; the same meeting without it is the baseline.
TEST_F(SumoTest, OnlyTheFasterWrestlerAboveTwoPushes) {
    struct Row {
        const char* what;
        float redSpeed, blueSpeed;  // towards each other
        bool redPushes, bluePushes;
    };
    const Row rows[] = {
        {"fast into standing", 4, 0, true, false},
        {"standing hit by fast", 0, 4, false, true},
        {"equal speed head on", 4, 4, false, false},
        {"faster but under 2", 1.8f, 0, false, false},
        {"both fast, red faster", 4.5f, 2.5f, true, false},
    };
    auto meet = [&](const Row& row, float force) {
        PlayStarted(2, 0);
        for (int k : {0, 1}) {
            Wrestler(k)->force = force;
            HoldFacing(k);
        }
        // 0.1 apart on the middle line, away from the ice.
        Place(0, {-0.55f, 0.3f}, 0, {row.redSpeed, 0});
        Place(1, {0.55f, 0.3f}, 0, {-row.blueSpeed, 0});
        world.Frames(8);
        return std::pair{Body(0)->velocity(), Body(1)->velocity()};
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.what);
        auto [red0, blue0] = meet(row, 0);
        auto [red1, blue1] = meet(row, 200);
        // A shove of 200 for one step is 8 units/s on a body of 0.5.
        EXPECT_EQ((blue1 - blue0).magnitude() > 4, row.redPushes) << "blue shoved by red";
        EXPECT_EQ((red1 - red0).magnitude() > 4, row.bluePushes) << "red shoved by blue";
        if (row.redPushes) {
            EXPECT_GT(blue1.x - blue0.x, 4) << "away from red";
        }
    }
}

TEST_F(SumoTest, IceBlockBouncesOnceAndIsGone) {
    // The same run-up with and without IceForce: the block's own bounce is
    // the difference's baseline.
    float rebound[2] = {0, 0};
    for (int withForce : {0, 1}) {
        SCOPED_TRACE(withForce ? "IceForce 20" : "IceForce 0");
        PlayStarted(4, 0);
        GameObject* ice = Find("IceBlock1");  // at (2.6, 0)
        ASSERT_TRUE(ice);
        Vector2 block = ice->transform().position2D();
        HoldFacing(0);
        if (!withForce) Wrestler(0)->IceForce = 0;
        Place(0, block - Vector2{1.2f, 0}, 0, {4, 0});
        size_t sounds = audio.played.size();
        world.Frames(12);
        EXPECT_FALSE(Find("IceBlock1")) << "broken on the first touch";
        rebound[withForce] = -Body(0)->velocity().x;
        EXPECT_GT(rebound[withForce], 1) << "thrown back";
        EXPECT_NEAR(Body(0)->angularVelocity(), 0, 1e-3);
        EXPECT_EQ(audio.played.size(), sounds + 1) << "one bump sound";
        // Nothing is left there to bounce anyone: Red runs through the spot.
        Place(0, block - Vector2{1.2f, 0}, 0, {4, 0});
        world.Frames(30);
        EXPECT_GT(Seat(0)->transform().position2D().x, block.x);
    }
    // 20 for one step on a body of 0.5 is 0.8 units/s, less the drag since.
    EXPECT_NEAR(rebound[1] - rebound[0], 0.7f, 0.12f);
}

TEST_F(SumoTest, IceBlockStruckByTwoAtOnceBouncesOne) {
    PlayStarted(4, 0);
    GameObject* ice = Find("IceBlock0");  // at (0, 2.6)
    Vector2 block = ice->transform().position2D();
    for (int k : {0, 1}) HoldFacing(k);
    Place(0, block - Vector2{1.1f, 0}, 0, {3, 0});
    Place(1, block + Vector2{1.1f, 0}, 0, {-3, 0});
    size_t sounds = audio.played.size();
    world.Frames(10);
    EXPECT_FALSE(Find("IceBlock0"));
    EXPECT_EQ(audio.played.size(), sounds + 1) << "the block breaks once";
}

// Leaving the arena: the fall, the splash 0.15 s later, the name in cups
// mode only, and haptics only while vibration is on.
TEST_F(SumoTest, LeavingTheArenaSplashesAndCounts) {
    struct Row {
        int cups, vibrationCheck;
        bool named;
        int vibrations;
    };
    const Row rows[] = {{1, 0, true, 1}, {0, 0, false, 1}, {1, 1, true, 0}, {0, 1, false, 0}};
    for (const Row& row : rows) {
        SCOPED_TRACE(testing::Message() << "IsCups " << row.cups << ", VibrationCheck " << row.vibrationCheck);
        PlayStarted(4, 0, row.cups);
        // The switch lives on the persistent options object.
        OptionsIntro::Instance->VibrationCheck = row.vibrationCheck;
        int vibrationsBefore = OptionsIntro::Instance->vibrateCount;
        HoldFacing(1);
        Place(1, {3.5f, 0.8f}, 0, {5, 0});  // over the edge, past the ice
        Ref<GameObject> blue(Seat(1));
        int frames = 0;
        while (blue->transform().localScale().x > 0.99f && frames < 60) {
            world.Frame();
            ++frames;
        }
        ASSERT_LT(frames, 60) << "never left the arena";
        double outAt = world.time();
        EXPECT_FLOAT_EQ(blue->transform().localScale().x, 0.7f);
        EXPECT_EQ(OptionsIntro::Instance->vibrateCount - vibrationsBefore, row.vibrations);
        EXPECT_EQ(Controller()->Names, row.named ? std::vector<std::string>{"PlayerBlue"} : std::vector<std::string>{});
        EXPECT_FALSE(Find("WaterSplash"));
        while (blue && world.time() < outAt + 0.5) world.Frame();
        EXPECT_FALSE(blue) << "destroyed by the splash";
        EXPECT_NEAR(world.time() - outAt, 0.15, kFrame + 1e-9);
        GameObject* splash = Find("WaterSplash");
        ASSERT_TRUE(splash);
        EXPECT_GT(splash->transform().position2D().x, 3.6f);
        world.Frame();
        EXPECT_EQ(Controller()->ListNumber, 3);
    }
}

TEST_F(SumoTest, TwoFallingInTheSameStepTie) {
    PlayStarted(2, 0, 1);
    for (int k : {0, 1}) HoldFacing(k);
    Place(0, {-3.5f, 0.8f}, 0, {-5, 0});
    Place(1, {3.5f, 0.8f}, 0, {5, 0});
    Seconds(1);
    EXPECT_GE(ShownAt("GameOverTie"), 0);
    EXPECT_LT(ShownAt("WinRed"), 0);
    EXPECT_LT(ShownAt("WinBlue"), 0);
    EXPECT_EQ(PlayerPrefs::GetInt("RedNewCount"), 0);
    EXPECT_EQ(PlayerPrefs::GetInt("BlueNewCount"), 0);
}

// The last one standing is still sliding from its winning shove when the
// other goes in: it stops where it is and spins there.
TEST_F(SumoTest, WinnerStopsOnTheArenaInsteadOfSlidingIn) {
    PlayStarted(2, 0, 1);
    for (int k : {0, 1}) HoldFacing(k);
    Place(1, {-3.5f, 0.8f}, 0, {-5, 0});  // out at once
    Place(0, {1.5f, -0.5f}, 0, {5, 0});   // unchecked, this glides past the edge
    Ref<GameObject> red(Seat(0));
    Seconds(0.3);
    ASSERT_GE(ShownAt("WinRed"), 0);
    EXPECT_LT(Body(0)->velocity().magnitude(), 1e-3f);
    Wrestler(0)->curSpeed = Wrestler(0)->Speed;
    float angle = red->transform().angle2D();
    Seconds(2.5);
    ASSERT_TRUE(red) << "the winner fell in after the match";
    EXPECT_FALSE(Wrestler(0)->fallen());
    EXPECT_LT(red->transform().position2D().magnitude(), 3.6f);
    EXPECT_NE(red->transform().angle2D(), angle) << "and keeps spinning";
    EXPECT_EQ(Controller()->Names, std::vector<std::string>{"PlayerBlue"});
}

// A bot charges a wrestler it faces only after RandomTimer of spinning, and
// never charges anything else.
TEST_F(SumoTest, BotChargesOnlyAfterRandomTimer) {
    struct Row {
        float randomTimer;
        bool facesWrestler;  // else it faces an ice block
    };
    const Row rows[] = {{0.4f, true}, {1.0f, true}, {0.4f, false}};
    for (const Row& row : rows) {
        SCOPED_TRACE(testing::Message() << "RandomTimer " << row.randomTimer
                                        << (row.facesWrestler ? ", facing a wrestler" : ", facing ice"));
        PlayStarted(3, 1);  // Yellow is the one bot
        SumoPlayer* bot = Wrestler(3);
        ASSERT_TRUE(bot->IsAIPlayer);
        for (int k = 0; k < 4; ++k) HoldFacing(k);
        bot->RandomTimer = row.randomTimer;
        bot->InvokeRandomWait = 0.3f;
        // Red stands three units ahead of the bot, or an ice block does.
        if (row.facesWrestler) {
            Place(0, {0, 1.5f}, 0);
            Place(3, {0, -1.5f}, 0);
        } else {
            Place(3, {-2.6f, -2.0f}, 0);  // IceBlock3 at (-2.6, 0) is straight ahead
            Place(0, {1.5f, -1.5f}, 0);
        }
        Place(1, {2.5f, 1.5f}, 0);
        Place(2, {-1.5f, 1.5f}, 180);
        bot->RandomWait = 0;
        bot->IsRotation = true;
        double from = world.time();
        double chargedAt = -1;
        while (world.time() < from + 1.5 && chargedAt < 0) {
            world.Frame();
            if (!bot->IsRotation) chargedAt = world.time() - from;
        }
        if (!row.facesWrestler) {
            EXPECT_LT(chargedAt, 0) << "ice is no target";
            continue;
        }
        ASSERT_GE(chargedAt, 0);
        EXPECT_NEAR(chargedAt, row.randomTimer, 0.04);
        // The charge ends InvokeRandomWait later: its rest resets the wait and
        // the bot spins again, charging again only after RandomTimer more.
        while (!bot->IsRotation && world.time() < from + 3) world.Frame();
        double restAt = world.time() - from;
        EXPECT_NEAR(restAt - chargedAt, 0.3, 0.04);
        EXPECT_LT(bot->RandomWait, 0.05f);
    }
}

}  // namespace
}  // namespace jv
