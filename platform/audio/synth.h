#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace jv {

// Every sound of the game is made here from its clip name: no sound files.
// The name picks a recipe by the words in it ("click", "bump", "splash",
// "engine", "explosion", "music", ...); the rest of the name seeds small
// variations, so "music_party" and "music_race" are different tunes and the
// same name always gives the same samples.
struct SynthClip {
    static constexpr int kSampleRate = 44100;
    std::vector<std::int16_t> samples;  // mono
    bool loopable = false;              // ends where it starts (music, engine hum)
    float seconds() const { return static_cast<float>(samples.size()) / kSampleRate; }
};

enum class SynthRecipe {
    Click, Bump, Splash, Engine, Explosion, Music, Countdown, Fanfare, Coin, Shoot, Jump, Whoosh, Fall, Cluck, Horn,
    Blip
};

SynthRecipe RecipeFor(const std::string& clipName);
SynthClip SynthesizeClip(const std::string& clipName);
// The clip's length without making it.
float SynthClipLength(const std::string& clipName);

}  // namespace jv
