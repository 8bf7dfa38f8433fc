/*
 * Checks how one runner reacts to its button, the ground, boost pads and deadly things, and how a
 * bot decides from what lies ahead. The RunnerTest cases start a match on OpenCourse, let it run
 * for 2 s and then drop a runner at a known x to meet one surface. The ray test needs no match: it
 * builds a small world from a list of boxes, lets a bot land and watches its choice for a few
 * physics steps. In both, NumCount tells the state of a flip: 1 with gravity up, 0 with gravity
 * down.
 */
#include <gtest/gtest.h>

#include "games/run/player_script.h"
#include "platform/audio/audio.h"
#include "shell/options_intro.h"
#include "tests/games/run/run_fixture.h"

namespace jv {
namespace {

class RunnerTest : public test::RunFixture {
protected:
    // The recorder is a member of the fixture, so the destructor has to detach it before the
    // member is destroyed, or the audio system would keep a dangling pointer.
    RunnerTest() { Audio::SetBackend(&audio); }
    ~RunnerTest() override { Audio::SetBackend(nullptr); }
    // Press and release both happen before the frame runs, so a tap reaches the runner within one
    // frame.
    void Tap(int seat) {
        input().PressSeat(seat);
        input().ReleaseSeat(seat);
        world.Frame();
    }
    float Gravity(int seat) { return Runner(seat)->GetComponent<Rigidbody2D>()->gravityScale(); }
    float ScaleY(int seat) { return Runner(seat)->transform().localScale().y; }
    RecordingAudio audio;
};

TEST_F(RunnerTest, TheButtonFlipsGravityOnlyOnTheGround) {
    Play("OpenCourse", 4, 0);
    Seconds(2.0);
    PlayerScript* red = Script(0);
    ASSERT_TRUE(red->IsGrounded);

    Tap(0);
    EXPECT_EQ(red->NumCount, 1);
    EXPECT_FLOAT_EQ(Gravity(0), -2);
    EXPECT_LT(ScaleY(0), 0);
    EXPECT_EQ(audio.Count("run_flip_up"), 1);

    // Still within the 0.2 s after leaving the floor: flips back down.
    Tap(0);
    EXPECT_EQ(red->NumCount, 0);
    EXPECT_FLOAT_EQ(Gravity(0), 2);
    EXPECT_GT(ScaleY(0), 0);
    EXPECT_EQ(audio.Count("run_flip_down"), 1);

    Tap(0);
    // 0.35 s is beyond the 0.2 s in which a runner still counts as grounded after leaving the
    // floor, so the next tap must change nothing.
    Seconds(0.35);  // in the air now
    EXPECT_FALSE(red->IsGrounded);
    Tap(0);
    EXPECT_EQ(red->NumCount, 1) << "no flip in the air";
    Seconds(1.0);
    EXPECT_TRUE(red->IsGrounded) << "landed on the ceiling";
    EXPECT_GT(Runner(0)->transform().position().y, 2);

    // A bot's flips are its own, and a human's are its button's.
    PlayerScript* blue = Script(1);
    blue->IsAIPlayer = true;
    // PlayerButton is ignored once the runner is a bot, so blue stays at 0. AiPlayerJump is
    // ignored for a person, so red keeps the 1 from its last flip.
    blue->PlayerButton();
    EXPECT_EQ(blue->NumCount, 0);
    red->AiPlayerJump();
    EXPECT_EQ(red->NumCount, 1);
}

TEST_F(RunnerTest, OnlyPlainGroundKeepsARestingRunnerGrounded) {
    struct Row {
        const char* surface;
        float x;
        bool staysGrounded;
    };
    // The x values pick spots on OpenCourse with the named surface. The runner can land on any of
    // the three, but just the first renews its grounding while it rests there.
    const Row rows[] = {{"Ground", 10, true}, {"Ground2", 79, false}, {"Ground3", 87, false}};
    for (const Row& row : rows) {
        SCOPED_TRACE(row.surface);
        Play("OpenCourse", 4, 0);
        Seconds(2.0);
        DropAt(0, {row.x, -2.6f});
        Seconds(0.3);
        PlayerScript* red = Script(0);
        ASSERT_TRUE(red->IsGrounded) << "landing grounds it";
        // Some other contact of it ends.
        red->GoTimer = true;
        // Setting the flag and clearing the timer by hand starts the 0.2 s countdown as the end of
        // a contact would. The 0.25 s wait then outlasts it, unless the surface under the runner
        // stops it.
        red->GroundTimer = 0;
        Seconds(0.25);
        EXPECT_EQ(red->IsGrounded, row.staysGrounded);
        Tap(0);
        EXPECT_EQ(red->NumCount, row.staysGrounded ? 1 : 0);
    }
}

TEST_F(RunnerTest, BoostPadDashesWithoutGravityThenStopsDead) {
    Play("OpenCourse", 4, 0);
    Seconds(2.0);
    DropAt(0, {69.5f, -2.6f});
    world.Frames(2);
    PlayerScript* red = Script(0);
    ASSERT_EQ(red->IsSpeedUp, 1);
    EXPECT_FLOAT_EQ(Gravity(0), 0);
    EXPECT_EQ(audio.Count("run_boost"), 1);
    const float from = Runner(0)->transform().position().x;
    Tap(0);
    EXPECT_EQ(red->NumCount, 0) << "no flip during a boost";
    // One image per 0.015 s makes 20 in 0.3 s. The bounds leave room for frame timing and for the
    // three frames already run since the drop.
    Seconds(0.3);
    int trails = 0;
    for (auto& o : world.objects()) trails += o->name == "Trail";
    EXPECT_GE(trails, 15);
    EXPECT_LE(trails, 22) << "at most one image every 0.015 s";
    // The dash lasts 0.35 s, and by now more than 0.4 s have passed since the pad.
    Seconds(0.1);
    EXPECT_EQ(red->IsSpeedUp, 0);
    EXPECT_FLOAT_EQ(Gravity(0), 2) << "the gravity it had before";
    EXPECT_GT(Runner(0)->transform().position().x - from, 2.5f) << "further than it runs in that time";
    EXPECT_NEAR(Runner(0)->GetComponent<Rigidbody2D>()->velocity().x, 0, 1e-3);
}

// Pads in a row: the dash runs on, and the gravity saved is the runner's own,
// not the none it has while dashing.
TEST_F(RunnerTest, ASecondPadDuringADashKeepsTheRunnersGravity) {
    for (bool flipped : {false, true}) {
        SCOPED_TRACE(flipped ? "gravity up" : "gravity down");
        Play("OpenCourse", 4, 0);
        Seconds(2.0);
        PlayerScript* red = Script(0);
        if (flipped) Tap(0);
        // This is 2, or -2 after the flip. Saving the gravity again at the second pad would store
        // the dash's 0, and the runner would float from then on.
        const float gravity = Gravity(0);
        DropAt(0, {69.5f, -2.6f});
        world.Frames(2);
        ASSERT_EQ(red->IsSpeedUp, 1);
        Seconds(0.2);
        // The runner has to leave the pad before it can touch it anew, so it is set down further
        // on for two frames.
        DropAt(0, {75, -2.6f});
        world.Frames(2);
        DropAt(0, {69.5f, -2.6f});  // the pad again, still dashing
        world.Frames(2);
        ASSERT_EQ(red->IsSpeedUp, 1);
        // The second touch comes about 0.27 s after the first. After this wait 0.6 s have passed
        // since the first pad but just 0.33 s since the second, so a dash that still runs must be
        // the second one's. Another 0.1 s takes it past 0.35 s.
        Seconds(0.3);
        EXPECT_EQ(red->IsSpeedUp, 1) << "the second pad's dash runs its own 0.35 s";
        Seconds(0.1);
        EXPECT_EQ(red->IsSpeedUp, 0);
        EXPECT_FLOAT_EQ(Gravity(0), gravity);
    }
}

TEST_F(RunnerTest, DeadlyThingsPutItOutAndOnlyTouchesVibrate) {
    struct Row {
        const char* what;
        Vector2 at;
        int vibrations;
    };
    const Row rows[] = {{"spikes", {59, -2.55f}, 1}, {"a saw", {50, -2.6f}, 1}, {"a deadly area", {66, -2.6f}, 0}};
    for (const Row& row : rows) {
        SCOPED_TRACE(row.what);
        // Cups mode is used because a single match does not list the runners that are out, and
        // NamesLuser is checked below.
        Play("OpenCourse", 2, 0, 1);
        Seconds(2.0);
        int before = OptionsIntro::Instance->vibrateCount;
        DropAt(1, row.at);
        world.Frames(3);
        EXPECT_FALSE(Runner(1)) << "out";
        EXPECT_EQ(c->NamesLuser, (std::vector<std::string>{"PlayerBlue"}));
        EXPECT_EQ(OptionsIntro::Instance->vibrateCount - before, row.vibrations);
        bool effect = false;
        for (auto& o : world.objects()) effect = effect || o->name == "GoingOut";
        EXPECT_TRUE(effect);
    }
}

// Bots, each before one arrangement of surfaces, standing still so the
// distances hold. P is the runner's centre, on the floor at (0, -2.625).
struct Box {
    const char* tag;
    Vector2 centre, size;
};
struct RayCase {
    const char* what;
    std::vector<Box> boxes;
    // flips expects a change of gravity. holds is the expected IsJump and is compared just in the
    // cases without a flip.
    bool flips, holds;
};

// The scene builder takes no arguments, so a case leaves its boxes here before it loads the scene.
std::vector<Box> gBoxes;
void BuildRayScene() {
    World::BuildBatch batch(World::Current());
    LayerMask::SetLayerName(11, "Tank");
    Physics2D::SetQueriesHitTriggers(false);
    for (const Box& b : gBoxes) {
        GameObject* o = CreateObject(b.tag);
        o->tag = b.tag;
        o->transform().SetPosition(b.centre);
        o->AddComponent<BoxCollider2D>()->size = b.size;
    }
    GameObject* r = CreateObject("PlayerRed");
    r->tag = "Player";
    r->layer = 11;
    // The floor's top is at -3 and half the runner's height is 0.37. The extra 0.005 starts it
    // just clear of the floor, and it lands in the first frames.
    r->transform().SetPosition({0, -3 + 0.37f + 0.005f});
    auto* rb = r->AddComponent<Rigidbody2D>();
    rb->SetFreezeRotation(true);
    r->AddComponent<BoxCollider2D>()->size = {0.6f, 0.74f};
    auto* p = r->AddComponent<PlayerScript>();
    p->IsAIPlayer = true;
    p->Movespeed = 0;
    // As after running along a corridor with a floor and a ceiling.
    p->IsGound = p->IsGound2 = true;
}

TEST(BotRays, EachRayDoesItsPart) {
    // The full floor and ceiling span x from -10 to 10, with faces at -3 and 3. The short ones end
    // at 0.35, just past the runner's front edge at 0.3, so it stands on ground with nothing
    // ahead.
    const Box floorAll{"Ground", {0, -4}, {20, 2}}, ceilingAll{"Ground", {0, 4}, {20, 2}};
    const Box floorHere{"Ground", {-4.825f, -4}, {10.35f, 2}}, ceilingHere{"Ground", {-4.825f, 4}, {10.35f, 2}};
    // Positions are box centres, so the near edge is the centre less half the width. The wall
    // begins at 0.82 - 0.5 = 0.32, which is 0.02 before the runner, and the far blocks at 4.05 -
    // 0.15 = 3.9. The Ground3 floor begins at 0.35, where the short floor ends.
    const RayCase cases[] = {
        {"a wall just ahead", {floorAll, ceilingAll, {"Ground", {0.82f, 0}, {1, 6}}}, true, false},
        {"a Hazard just ahead at its middle", {floorAll, ceilingAll, {"Hazard", {0.47f, -2.62f}, {0.3f, 0.3f}}}, false, false},
        {"a Track1 block 3.9 ahead", {floorAll, ceilingAll, {"Track1", {4.05f, -2.62f}, {0.3f, 0.3f}}}, true, false},
        {"a Hazard 3.9 ahead", {floorAll, ceilingAll, {"Hazard", {4.05f, -2.62f}, {0.3f, 0.3f}}}, false, false},
        {"neither floor nor ceiling ahead", {floorHere, ceilingHere}, true, false},
        {"a ceiling but no floor ahead", {floorHere, ceilingAll}, false, false},
        {"only a Ground3 floor ahead", {floorHere, ceilingHere, {"Ground3", {5.175f, -4}, {9.65f, 2}}}, true, false},
        {"spikes on the ceiling diagonally ahead", {floorAll, ceilingAll, {"Finish", {8.4f, 2.8f}, {3, 0.4f}}}, false, true},
    };
    for (const RayCase& rc : cases) {
        SCOPED_TRACE(rc.what);
        World world;
        world.RegisterScene("Rays", BuildRayScene);
        gBoxes = rc.boxes;
        ASSERT_TRUE(world.LoadSceneNow("Rays"));
        auto* p = world.Find("PlayerRed")->GetComponent<PlayerScript>();
        world.Frames(3);  // it lands
        ASSERT_TRUE(p->IsGrounded);
        // The bot is let go only after it has landed, so that its first decision is made on the
        // ground.
        p->IsSMove = true;
        // 12 frames at 60 a second are 0.2 s, or ten steps of 0.02 s.
        world.Frames(12);  // ten physics steps
        EXPECT_EQ(p->NumCount == 1, rc.flips);
        if (!rc.flips) {
            EXPECT_EQ(p->IsJump, rc.holds);
        }
    }
}

}  // namespace
}  // namespace jv
