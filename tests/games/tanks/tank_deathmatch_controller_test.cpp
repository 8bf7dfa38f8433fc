/*
 * Plays deathmatches frame by frame and checks the clock, the scoring, the return of hit tanks and
 * the end screen. Most tests call Play and then Release, since the clock and the hits are judged
 * from the moment the tanks are let go. HitBy then puts a named bullet on a tank, and a few frames
 * let it land. Results are read from ColorCount, the label texts and which objects are active.
 */
#include "games/tanks/tank_deathmatch_controller.h"

#include <gtest/gtest.h>

#include <array>

#include "tests/games/tanks/tank_fixture.h"

namespace jv {
namespace {

class TankDeathmatchTest : public test::TankFixture {
protected:
    TankDeathmatchController& Deathmatch() { return *world.FindObjectOfType<TankDeathmatchController>(); }
    // Objects of that name without a Text are skipped. With no label at all the result is empty,
    // which fails a comparison with an expected text.
    std::string Label(const std::string& name) {
        for (auto& o : world.objects())
            if (o->name == name)
                if (auto* t = o->GetComponent<Text>()) return t->text();
        return {};
    }
    // A shot fired by `shooter` that lands on the seat's tank in the next step.
    void HitBy(const std::string& shooter, int seat) {
        // The bullet starts on the tank's own position, so neither distance nor angle matters. The
        // bullet object's name is what tells who fired. The seat's tank must be in play, as
        // TankObject dereferences it.
        Shot(shooter, TankObject(seat).transform().position2D(), 0);
    }
};

TEST_F(TankDeathmatchTest, EndsOneHundredTwentySecondsAfterTheReleaseEvenInATournament) {
    Play("TankTestDM", 2, 0, /*cups=*/1);
    // The release frame is the zero point: 120 s at 60 frames a second is 7200 frames. The loop
    // below allows 200 more, so a clock that never ends fails the test instead of hanging it.
    const std::int64_t release = Release();
    EXPECT_EQ(Label("TimerText"), "02 : 00");
    while (!Shown("GameOverPanel") && world.frameCount() < release + 7400) world.Frame();
    // A frame is 1/60 s of game time whatever the desktop's frame rate.
    EXPECT_EQ(world.frameCount() - release, 7200);
    EXPECT_EQ(Label("TimerText"), "00 : 00");
    EXPECT_TRUE(Shown("GameOverTie")) << "nobody scored";
    EXPECT_FALSE(Tank(0)->IsSMove);
    EXPECT_FALSE(Tank(1)->IsSMove);
    EXPECT_EQ(audio.Count("timer_beep"), 1);
    for (const TraceEvent* e : trace.Of("text")) {
        if (e->Text("object") == "TimerText") {
            // Looks through every text the timer was given, not just the last, for seconds that
            // reached 60 without carrying into the minutes.
            EXPECT_EQ(e->Text("text").find(": 60"), std::string::npos) << e->Text("text");
        }
    }

    world.RunSeconds(4);
    EXPECT_TRUE(Shown("GameOverButtons"));
    EXPECT_EQ(world.activeScene().name, "TankTestDM") << "no scoreboard after a deathmatch";
    // The match was started with cups on, so this shows that a deathmatch leaves the tournament's
    // keys unwritten.
    for (int k = 0; k < 4; ++k) EXPECT_FALSE(PlayerPrefs::HasKey(NewCountKey(k)));
}

TEST_F(TankDeathmatchTest, HitTanksComeBackAtTheirSpawnsBehindAShield) {
    Play("TankTestDM", 2);
    Release();
    // Taken before the hits, so the same two objects can be checked while they are out of play.
    Ref<GameObject> red = &TankObject(0), blue = &TankObject(1);
    const Vector2 redSpawn = Deathmatch().SpawnTransform[0]->transform().position2D();
    Place(0, {-1.0f, 0.3f}, 0);
    Place(1, {1.5f, 0.3f}, 180);
    Tank(0)->BulletCount = 2;
    // Hit a second into a laser bonus: the return starts afresh.
    Tank(0)->StartBonus(2);
    world.RunSeconds(1);
    // Both out in the same step, by a turret: nobody scores.
    HitBy("Turrel9", 0);
    // No frame may run between the two shots: both tanks have to go out together for the one-frame
    // gap between their returns to show.
    HitBy("Turrel9", 1);
    while (red->activeSelf() && world.frameCount() < 1000) world.Frame();
    ASSERT_FALSE(blue->activeSelf());

    // The return is due 120 frames after the hit, so after 119 Red must still be out.
    world.Frames(119);
    EXPECT_FALSE(red->activeSelf());
    world.Frame();  // 2 s after the hit
    EXPECT_TRUE(red->activeSelf());
    EXPECT_FALSE(blue->activeSelf()) << "entry 1 waits a frame behind entry 0";
    auto* tank = red->GetComponent<TankPiece>();
    EXPECT_EQ(red->transform().position2D(), redSpawn);
    EXPECT_EQ(red->tag, "Untagged");
    EXPECT_TRUE(tank->Shield->activeSelf());
    EXPECT_EQ(tank->BulletCount, 5);
    EXPECT_TRUE(tank->TankHead[0]->activeSelf());
    EXPECT_FALSE(tank->TankHead[1]->activeSelf());
    EXPECT_EQ(red->GetComponent<Animation>()->currentClip(), "New Animation");
    EXPECT_TRUE(Shown("LightAnimation3")) << "entry 0 uses light 3";
    world.Frame();
    EXPECT_TRUE(blue->activeSelf());
    EXPECT_TRUE(Shown("LightAnimation1"));

    world.Frames(60);
    EXPECT_FALSE(Shown("LightAnimation3"));
    // Red has now been back for 1 + 60 + 87 = 148 frames. Six more make 154, so the shield and the
    // "Untagged" tag must both go at around 2.5 s (150 frames).
    world.Frames(87);  // 2.45 s after the return
    EXPECT_EQ(red->tag, "Untagged");
    world.Frames(6);
    EXPECT_EQ(red->tag, "Player");
    EXPECT_FALSE(tank->Shield->activeSelf());
    EXPECT_EQ(Deathmatch().ColorCount, (std::array<int, 4>{0, 0, 0, 0}));
}

TEST_F(TankDeathmatchTest, EachHitScoresForTheSeatThatFired) {
    struct Row {
        const char* shooter;
        bool blueOut;
        std::array<int, 4> counts;
        const char* label;  // Red's score label afterwards
    } rows[] = {
        {"PlayerRed", true, {1, 0, 0, 0}, "1"},
        {"PlayerYellow", true, {0, 0, 0, 1}, "0"},
        {"Turrel1", true, {0, 0, 0, 0}, "0"},
        {"PlayerBlue", false, {0, 0, 0, 0}, "0"},  // Blue's own shot passes through Blue
    };
    for (const Row& r : rows) {
        SCOPED_TRACE(r.shooter);
        Play("TankTestDM", 4);
        Release();
        Ref<GameObject> blue = &TankObject(1);
        HitBy(r.shooter, 1);
        world.RunSeconds(0.1);
        // ColorCount is indexed by seat, so Yellow's hit lands in element 3 and leaves Red's label
        // at "0". Each row loads the scene again and counts from zero.
        EXPECT_EQ(Deathmatch().ColorCount, r.counts);
        EXPECT_EQ(blue->activeSelf(), !r.blueOut);
        EXPECT_EQ(Label("ColorTextRed"), r.label);
    }
}

TEST_F(TankDeathmatchTest, EveryLeaderGetsABanner) {
    Play("TankTestDM", 4);
    Release();
    // One hit each leaves the counts at {1, 0, 0, 1}. Red and Yellow share the lead and both get a
    // banner; the tie banner stays hidden, though it does show when nobody scored.
    HitBy("PlayerRed", 1);
    HitBy("PlayerYellow", 2);
    world.RunSeconds(0.1);
    // Ends the match at once rather than playing out the 120 s.
    Match().Call("GameOver");
    EXPECT_TRUE(Shown("WinRed"));
    EXPECT_TRUE(Shown("WinYellow"));
    EXPECT_FALSE(Shown("WinBlue"));
    EXPECT_FALSE(Shown("WinGreen"));
    EXPECT_FALSE(Shown("GameOverTie"));
    // A shot still flying at the end changes nothing.
    Deathmatch().AddBlue();
    EXPECT_EQ(Deathmatch().ColorCount[1], 0);
}

// Time is rounded to the nearest second before it is split into minutes: 59.5 becomes 60 and reads
// "01 : 00", never "00 : 60". Below zero it stays at "00 : 00".
TEST_F(TankDeathmatchTest, ClockShowsWholeSecondsLeft) {
    struct Row {
        float left;
        const char* text;
    } rows[] = {{120, "02 : 00"}, {119.8f, "02 : 00"}, {119.4f, "01 : 59"}, {61, "01 : 01"},
                {59.5f, "01 : 00"}, {0.4f, "00 : 00"}, {0, "00 : 00"}, {-1, "00 : 00"}};
    for (const Row& r : rows) EXPECT_EQ(TankDeathmatchController::ClockText(r.left), r.text) << r.left;
}


// These seeds once crashed or hung the contact step: a hit tank's respawn
// disabled its colliders from inside a contact callback of the same step.
TEST_F(TankDeathmatchTest, ArenaSeedsThatOnceBrokeTheContactStepPlayThrough) {
    world.RegisterScene("TankDeathmatch1", BuildTankDeathmatch1);
    for (std::uint64_t seed : {19u, 7u, 52u}) {
        // Seeded before the scene loads, so that random draws made during loading repeat as well.
        world.random().Seed(seed);
        Play("TankDeathmatch1", 1, 1);
        // This is 30 s more than the match clock, so a match that plays through must have its end
        // panel up by now.
        Seconds(150);
        EXPECT_TRUE(Shown("GameOverPanel")) << "seed " << seed;
    }
}

}  // namespace
}  // namespace jv
