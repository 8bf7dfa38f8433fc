#include "games/race/race_car.h"

#include <gtest/gtest.h>

#include <sstream>

#include "shell/options_intro.h"

#include "tests/games/race/race_fixture.h"

namespace jv {
namespace {

class RaceCarTest : public test::RaceFixture {};

// A lap is Track1, then Track2 and Track3 in either order, then the finish.
TEST_F(RaceCarTest, LapCountsOnlyAFullRoundOfCheckpoints) {
    struct Row {
        const char* areas;
        int laps;
    };
    const Row rows[] = {
        {"Track1 Track2 Track3 Finish", 1},
        {"Track1 Track3 Track2 Finish", 1},
        {"Track2 Track1 Track3 Finish", 0},  // Track1 wiped the Track2 mark: the count is 2
        {"Track3 Track2 Track1 Finish", 0},
        {"Track1 Track2 Finish", 0},
        {"Track1 Track1 Track2 Track2 Finish", 0},  // twice in a checkpoint counts once
        {"Track1 Track2 Track2 Track3 Track3 Finish", 1},
        {"Track1 Track2 Track3 Track1 Finish", 1},  // still marked: Track1 counts once a lap
        {"Track2 Track3 Finish Track1 Track2 Finish", 0},
        {"Track1 Track2 Track3 Finish Finish", 1},  // the finish clears the marks
        {"Finish Track1 Track2 Track3 Finish", 1},
        {"Track1 Track2 Track3 SpeedUp0 Finish", 1},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.areas);
        PlayStarted(4, 0, 0, 0, /*map=*/4);  // the map with boost pads
        Park();
        std::istringstream areas(row.areas);
        for (std::string a; areas >> a;) Enter(0, a);
        RaceCarBase* red = CarOf(0);
        EXPECT_EQ(red->Laps, row.laps);
        EXPECT_EQ(red->TrackCont, 0);
        EXPECT_FALSE(red->IsTrack1 || red->IsTrack2 || red->IsTrack3);
    }
}

TEST_F(RaceCarTest, StoppedCarIgnoresEveryArea) {
    PlayStarted(4, 0, 0, 0, 4);
    Park();
    RaceCarBase* red = CarOf(0);
    red->IsSMove = false;
    for (const char* a : {"Track1", "Track2", "Track3", "SpeedUp0", "Finish"}) Enter(0, a);
    EXPECT_EQ(red->Laps, 0);
    EXPECT_EQ(red->TrackCont, 0);
    EXPECT_FALSE(red->IsTrack1);
    EXPECT_FALSE(red->IsBonus);
    // Not yet racing during the countdown either.
    Play(4, 0, 0, 0, 4);
    Park();
    Enter(1, "Track1");
    EXPECT_FALSE(CarOf(1)->IsTrack1);
}

TEST_F(RaceCarTest, LapDisplayCountsToThreeWithASoundAndAFlashEachLap) {
    Play(2, 0);
    EXPECT_EQ(Human(0)->LapsText->text(), "0/3");
    Seconds(1.3);
    Park();
    for (int lap = 1; lap <= 3; ++lap) {
        Lap(0);
        EXPECT_EQ(Human(0)->LapsText->text(), std::to_string(lap) + "/3");
        EXPECT_TRUE(Human(0)->WhiteBody->activeSelf()) << "the flash starts";
        Seconds(0.6);
        EXPECT_FALSE(Human(0)->WhiteBody->activeSelf()) << "on, off, on, off";
    }
    EXPECT_EQ(audio.Count("race_lap_point"), 3);
    EXPECT_EQ(Find("LapsTextBlue")->GetComponent<Text>()->text(), "0/3");
    EXPECT_FALSE(Find("LapsTextGreen")) << "only human seats show laps";
}

// Human or bot, a lap asks for a short selection vibration, unless
// vibration is switched off.
TEST_F(RaceCarTest, EveryLapAsksForASelectionVibration) {
    PlayStarted(1, 0);
    Park();
    OptionsIntro* options = OptionsIntro::Instance.get();
    ASSERT_TRUE(options);
    const int before = options->selectionCount;
    Lap(0);
    Lap(2);
    EXPECT_EQ(options->selectionCount - before, 2);
    options->VibrationCheck = 1;
    Lap(2);
    EXPECT_EQ(options->selectionCount - before, 2);
    options->VibrationCheck = 0;
}

// The drive force stops above 3 units/s; at exactly 3 it still pushes.
TEST_F(RaceCarTest, DriveForceUpToExactlyThreeUnitsPerSecond) {
    struct Row {
        float speed;
        bool pushed;
    };
    const Row rows[] = {{2.0f, true}, {3.0f, true}, {3.001f, false}, {6.0f, false}};
    for (bool bot : {false, true}) {
        for (const Row& row : rows) {
            SCOPED_TRACE(std::string(bot ? "bot " : "human ") + std::to_string(row.speed));
            PlayStarted(1, 0);
            const int seat = bot ? 1 : 0;
            // Sideways to the push: a human pushes with the stick up, a bot along its nose.
            Vector2 velocity = bot ? Vector2{0, row.speed} : Vector2{row.speed, 0};
            Car(seat)->transform().SetAngle2D(0);
            if (bot) Bot(seat)->nodes.clear();  // holds its heading: nothing to steer at
            if (bot) Bot(seat)->topSpeedShare = 1;  // a driver who takes the car to its best
            Stick(0, {0, 1});
            world.Frame();
            Body(seat)->SetVelocity(velocity);
            Body(seat)->SetAngularVelocity(0);
            CarOf(seat)->MoveSpeed = row.speed;
            while (Body(seat)->velocity() == velocity) world.Frame();  // one physics step
            Vector2 v = Body(seat)->velocity();
            float across = bot ? v.x : v.y;  // what only the drive force gives
            EXPECT_EQ(across > 0.1f, row.pushed) << across;
        }
    }
}

// Let go, and the car holds the heading it had, even when a knock spins the
// body in the physics step.
TEST_F(RaceCarTest, ReleasedStickKeepsTheHeadingAfterACollision) {
    PlayStarted(2, 0);
    GameObject* blue = Car(1);
    blue->transform().SetPosition2D({0, -3});
    blue->transform().SetAngle2D(30);
    Body(1)->SetVelocity({});
    world.Frames(3);
    const float heading = blue->transform().angle2D();
    ASSERT_FLOAT_EQ(heading, 30);
    // Red rams Blue's rear corner from the side.
    Car(0)->transform().SetPosition2D({-1.2f, -3.3f});
    Body(0)->SetVelocity({8, 0});
    float spin = 0;
    for (int f = 0; f < 40; ++f) {
        world.Frame();
        spin = std::max(spin, std::fabs(Body(1)->angularVelocity()));
        EXPECT_FLOAT_EQ(blue->transform().angle2D(), heading) << "frame " << f;
    }
    EXPECT_GT(spin, 10) << "the knock did turn the body";
    EXPECT_GE(audio.Count("race_skid_crash1") + audio.Count("race_skid_crash2"), 2) << "a skid from each car";
    EXPECT_GT(Vector2::Distance(blue->transform().position2D(), {0, -3}), 0.1f) << "and moved it";
    // Pushed again, it turns towards the stick.
    Stick(1, {1, 0});
    Seconds(0.5);
    EXPECT_LT(blue->transform().angle2D(), heading - 20);
}

TEST_F(RaceCarTest, BoostPadPushesForAFifthOfASecond) {
    PlayStarted(4, 0, 0, 0, 4);
    Stick(0, {1, 0});
    world.Frame();
    Enter(0, "SpeedUp0");
    EXPECT_TRUE(CarOf(0)->IsBonus);
    EXPECT_EQ(audio.Count("race_boost_whoosh"), 1);
    world.Frames(15);
    EXPECT_FALSE(CarOf(0)->IsBonus);
    // Twelve or so pushes of 0.5 on a body of 0.4.
    EXPECT_GT(Body(0)->velocity().x, 8);
}

TEST_F(RaceCarTest, EnginePitchFollowsTheSpeed) {
    PlayStarted(4, 0);
    AudioSource* engine = CarOf(0)->Source.get();
    EXPECT_FLOAT_EQ(engine->pitch(), 0.7f) << "standing at the start";
    Stick(0, {1, 0});
    Seconds(0.8);
    const float driving = engine->pitch();
    EXPECT_GT(driving, 1.4f) << "0.7 + about 3 / 3.5";
    EXPECT_FLOAT_EQ(engine->volume, 0.2f);
    Stick(0, {0, 0});
    Body(0)->SetVelocity({});
    Seconds(1.0);
    EXPECT_FLOAT_EQ(engine->pitch(), 0.7f) << "wound down";
    EXPECT_FLOAT_EQ(engine->volume, 0.05f);
}

}  // namespace
}  // namespace jv
