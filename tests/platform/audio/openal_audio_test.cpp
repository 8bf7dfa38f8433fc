#include "platform/audio/openal_audio.h"

#include <gtest/gtest.h>

#include "platform/audio/synth.h"

namespace jv {
namespace {

// The test runner points OpenAL Soft at its null driver, so this runs the
// real OpenAL path without sound hardware.
TEST(OpenALAudioTest, PlaysSynthesisedClipsOnVoicesAndOneShots) {
    std::unique_ptr<AudioBackend> backend = CreateOpenALAudio();
    ASSERT_NE(backend, nullptr);
    auto* al = dynamic_cast<OpenALAudio*>(backend.get());
    ASSERT_NE(al, nullptr) << "OpenAL Soft's null driver should always open";
    int engine = al->CreateVoice(), crowd = al->CreateVoice();
    EXPECT_NE(engine, crowd);
    al->Play(engine, {"engine"}, true, 1.0f, 0.8f);
    al->SetPitch(engine, 1.7f);
    al->SetPitch(engine, 0.0f);  // a car at rest: clamped, not an OpenAL error
    al->SetVolume(engine, 0.2f);
    for (int i = 0; i < 40; ++i) al->PlayOneShot(crowd, {"bump"}, 1.0f, 1.0f);  // more than the pool
    al->PlayOneShot(crowd, {"bump"}, 1.0f, 1.0f);
    EXPECT_EQ(al->clipCount(), 2u) << "each clip is made once";
    EXPECT_FLOAT_EQ(al->ClipLength({"splash"}), SynthClipLength("splash"));
    al->SetListenerVolume(0.5f);
    al->Stop(crowd);
    al->DestroyVoice(engine);
    al->Play(engine, {"engine"}, true, 1.0f, 1.0f);  // a gone voice is ignored
}

TEST(OpenALAudioTest, InstallsAsTheProcessBackendAndComesOffAgain) {
    std::unique_ptr<AudioBackend> backend = CreateOpenALAudio();
    Audio::SetBackend(backend.get());
    World world;
    GameObject* o = world.CreateObject("Music");
    auto* src = o->AddComponent<AudioSource>();
    src->clip = {"music_party"};
    src->loop = true;
    src->Play();
    EXPECT_TRUE(src->isPlaying());
    world.Destroy(o);
    world.Frame();
    Audio::SetBackend(nullptr);
    EXPECT_EQ(&Audio::Backend() == backend.get(), false);
}

}  // namespace
}  // namespace jv
