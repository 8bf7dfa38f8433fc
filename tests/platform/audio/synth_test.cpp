/*
 * Checks clips by name alone, with no sound played. A name picks a recipe and yields samples, and
 * the tests hold that path to three promises: the same name gives the same samples and length, the
 * result is loud enough to hear, and a loopable clip repeats without a click at the join.
 */
#include "platform/audio/synth.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <string>

namespace jv {
namespace {

TEST(Synth, NamesPickTheirRecipe) {
    struct Row {
        const char* name;
        SynthRecipe recipe;
    };
    // Several names share a recipe, as click and ButtonSound do, and the last row pins the
    // fallback: a name that fits nothing else gets Blip.
    const Row rows[] = {
        {"click", SynthRecipe::Click},          {"ButtonSound", SynthRecipe::Click},
        {"bump", SynthRecipe::Bump},            {"punch_hit", SynthRecipe::Bump},
        {"splash", SynthRecipe::Splash},        {"engine", SynthRecipe::Engine},
        {"explosion", SynthRecipe::Explosion},  {"music_party", SynthRecipe::Music},
        {"start_signal", SynthRecipe::Countdown}, {"win", SynthRecipe::Fanfare},
        {"coin", SynthRecipe::Coin},            {"shoot", SynthRecipe::Shoot},
        {"jump", SynthRecipe::Jump},            {"whoosh", SynthRecipe::Whoosh},
        {"fall", SynthRecipe::Fall},            {"chicken", SynthRecipe::Cluck},
        {"horn", SynthRecipe::Horn},            {"something_else", SynthRecipe::Blip},
    };
    for (const Row& r : rows) EXPECT_EQ(RecipeFor(r.name), r.recipe) << r.name;
}

TEST(Synth, EveryRecipeSoundsIsRepeatableAndKnowsItsLength) {
    const char* names[] = {"click", "bump", "splash", "engine", "explosion", "music_party", "start_signal", "win",
                           "coin", "shoot", "jump", "whoosh", "fall", "chicken", "horn", "blip"};
    for (const char* name : names) {
        SCOPED_TRACE(name);
        SynthClip a = SynthesizeClip(name);
        ASSERT_FALSE(a.samples.empty());
        EXPECT_FLOAT_EQ(a.seconds(), SynthClipLength(name));
        int peak = 0;
        for (auto s : a.samples) peak = std::max(peak, std::abs(static_cast<int>(s)));
        EXPECT_GT(peak, 8000) << "audible";
        EXPECT_EQ(a.samples, SynthesizeClip(name).samples) << "the same name, the same sound";
    }
    // The name must shape the samples themselves, so two pieces of music cannot come out as one
    // tune.
    EXPECT_NE(SynthesizeClip("music_party").samples, SynthesizeClip("music_race").samples);
}

TEST(Synth, LoopsJoinWithoutAJump) {
    for (const char* name : {"engine", "music_party", "music_sea"}) {
        SynthClip c = SynthesizeClip(name);
        ASSERT_TRUE(c.loopable) << name;
        int seam = std::abs(static_cast<int>(c.samples.back()) - static_cast<int>(c.samples.front()));
        // No larger than the biggest step between neighbours inside the clip.
        int largest = 0;
        // Starts at 1 because each sample is compared with the one before it. The pair of last and
        // first sample stays out, or the check below could never fail.
        for (size_t i = 1; i < c.samples.size(); ++i)
            largest = std::max(largest, std::abs(static_cast<int>(c.samples[i]) - static_cast<int>(c.samples[i - 1])));
        EXPECT_LE(seam, largest) << name;
    }
    EXPECT_FALSE(SynthesizeClip("click").loopable);
}

}  // namespace
}  // namespace jv
