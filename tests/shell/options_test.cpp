/*
 * Checks the sound and vibration switches: how they are stored, what they do at once and how they
 * carry across scenes. OptionsIntro is the single long-lived object that applies the switches and
 * counts feedback, while Options is the panel in a scene whose buttons change them. Both
 * preferences are inverted, so a stored 1 means off.
 */
#include "shell/options_intro.h"

#include <gtest/gtest.h>

#include "platform/audio/audio.h"
#include "platform/engine/game_object.h"
#include "tests/support/scene_fixture.h"

namespace jv {
namespace {

class OptionsTest : public test::SceneFixture {
protected:
    OptionsTest() {
        world.RegisterScene("A", [] {
            World::BuildBatch batch(World::Current());
            CreateObject("Options")->AddComponent<OptionsIntro>();
        });
        // B brings its own OptionsIntro as well as a panel, so loading it after A produces a
        // second copy that has to give way.
        world.RegisterScene("B", [] {
            World::BuildBatch batch(World::Current());
            CreateObject("Options")->AddComponent<OptionsIntro>();
            GameObject* panel = CreateObject("Panel");
            auto* o = panel->AddComponent<Options>();
            // The panel switches these four faces on and off, so each field needs an object before
            // the panel is used.
            for (auto* face : {&o->SoundButtonOn, &o->SoundButtonOff, &o->VButtonOn, &o->VButtonOff}) {
                *face = CreateObject("face", panel);
            }
            o->OptionsPanel = panel;
        });
    }
    // The listener volume is static and outlives the world, so a test that muted it would leave
    // later tests silent.
    void TearDown() override { AudioListener::SetVolume(1); }
};

TEST_F(OptionsTest, OneInstanceForTheRunAndTheStoredSwitchesApply) {
    // Stored before the load because the switch is applied when OptionsIntro starts.
    PlayerPrefs::SetInt("AudioCheck", 1);
    Load("A");
    Ref<OptionsIntro> first = OptionsIntro::Instance;
    ASSERT_TRUE(first);
    EXPECT_EQ(AudioListener::volume(), 0) << "sound off mutes the listener at start";
    Load("B");
    // Gives the second copy a frame to remove itself before the objects are counted.
    world.Frame();
    EXPECT_TRUE(first);
    EXPECT_EQ(OptionsIntro::Instance, first.get());
    EXPECT_EQ(world.FindObjectsOfType<OptionsIntro>().size(), 1u) << "the scene's own copy removed itself";
    Options* panel = world.FindObjectOfType<Options>();
    ASSERT_TRUE(panel);
    EXPECT_FALSE(panel->SoundButtonOn->activeSelf());
    EXPECT_TRUE(panel->SoundButtonOff->activeSelf());
}

TEST_F(OptionsTest, SwitchesStoreAndFeedbackObeysTheVibrationGate) {
    Load("B");
    Options* panel = world.FindObjectOfType<Options>();
    OptionsIntro& opts = *OptionsIntro::Instance;
    panel->OffAllSound();
    EXPECT_EQ(AudioListener::volume(), 0);
    EXPECT_EQ(PlayerPrefs::GetInt("AudioCheck"), 1);
    panel->OnAllSound();
    EXPECT_EQ(AudioListener::volume(), 1);

    int before = opts.selectionCount;
    panel->OffVibration();
    EXPECT_EQ(PlayerPrefs::GetInt("VibrationCheck"), 1);
    EXPECT_EQ(opts.selectionCount, before) << "turning vibration off gives none";
    // With the gate closed none of these three calls may count, including the click feedback of
    // OpenOption.
    VibrateIfOn();
    SelectionIfOn();
    panel->OpenOption();
    EXPECT_EQ(opts.vibrateCount, 0);
    EXPECT_EQ(opts.selectionCount, before);
    panel->OnVibration();
    EXPECT_EQ(opts.selectionCount, before + 1) << "turning it on gives one selection at once";
    EXPECT_EQ(PlayerPrefs::GetInt("VibrationCheck"), 0);
    VibrateIfOn();
    EXPECT_EQ(opts.vibrateCount, 1);
}

TEST_F(OptionsTest, BackHomeResetsGravityAndLoads) {
    Load("B");
    // Gravity is global physics state, so a match that changed it would pass it on to the next
    // scene.
    Physics::SetGravity({0, -30, 0});
    world.FindObjectOfType<Options>()->BackHome("A");
    // The scene change takes effect on the next frame, not inside BackHome.
    world.Frame();
    EXPECT_EQ(world.activeScene().name, "A");
    EXPECT_EQ(Physics::gravity(), (Vector3{0, -9.81f, 0}));
}

}  // namespace
}  // namespace jv
