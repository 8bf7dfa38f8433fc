/*
 * Makes mono 16-bit clips from nothing but a name. SynthesizeClip hashes the name, lets RecipeFor
 * choose a generator by the words in it, and passes on the hash, which most generators use to vary
 * pitch, noise or pattern. A generator sizes a Buffer in seconds, fills it with tones or noise as
 * doubles at any level, and ends in Finish, which scales and converts the result. SynthClipLength
 * answers from its own table of durations, which has to agree with the sizes the generators use.
 * No state is kept between calls.
 */
#include "platform/audio/synth.h"

#include <algorithm>
#include <cctype>
#include <cmath>

namespace jv {

namespace {

constexpr double kRate = SynthClip::kSampleRate;
constexpr double kTwoPi = 6.283185307179586;
constexpr double kPi = kTwoPi / 2;

std::string Lower(const std::string& s) {
    std::string out = s;
    // The cast matters: tolower is undefined for a negative char other than EOF.
    for (char& c : out) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return out;
}

bool Has(const std::string& s, std::initializer_list<const char*> words) {
    for (const char* w : words)
        if (s.find(w) != std::string::npos) return true;
    return false;
}

// Xors in each byte, then multiplies, so the order of letters counts. The unsigned product wraps
// by definition, and the same name hashes alike on every platform.
std::uint32_t Hash(const std::string& s) {
    std::uint32_t h = 2166136261u;
    for (unsigned char c : s) h = (h ^ c) * 16777619u;
    return h;
}

// A small seeded noise source: the same name makes the same sound.
class Noise {
public:
    // Shifts and xors can never leave a state of zero, so a zero seed would give the same value
    // forever; it becomes 1.
    explicit Noise(std::uint32_t seed) : s_(seed ? seed : 1u) {}
    double Next() {
        s_ ^= s_ << 13;
        s_ ^= s_ >> 17;
        s_ ^= s_ << 5;
        // The state runs from 1 to 2^32 - 1, so the result stays strictly between -1 and 1.
        return static_cast<double>(s_) / 2147483648.0 - 1.0;
    }

private:
    std::uint32_t s_;
};

// Equal-tempered pitch in hertz: 12 steps double the frequency, so note 69 gives 440 and note 81
// gives 880.
double Midi(double note) { return 440.0 * std::pow(2.0, (note - 69.0) / 12.0); }

// Phase is counted in cycles, not radians, here and in Triangle and Sine. It must not be negative,
// since fmod keeps the sign.
double Square(double phase) { return std::fmod(phase, 1.0) < 0.5 ? 1.0 : -1.0; }
double Triangle(double phase) {
    double p = std::fmod(phase, 1.0);
    // Rises from -1 at phase 0 to 1 at 0.5 and falls back: 0.25 and 0.75 both give 0.
    return p < 0.5 ? 4 * p - 1 : 3 - 4 * p;
}

// Attack and exponential release over a note of `len` seconds.
double Env(double t, double len, double attack = 0.005, double decay = 6.0) {
    if (t < 0 || t > len) return 0;
    double a = t < attack ? t / attack : 1.0;
    double r = std::min(1.0, (len - t) / 0.01);  // no click at the end
    // The three factors multiply: with decay 6, 0.1 s into a long note the attack and end ramps
    // are both 1 and the level is exp(-0.6), about 0.55.
    return a * r * std::exp(-decay * t);
}

struct Buffer {
    std::vector<double> v;
    // The sample count is cut down to a whole number, and v starts as silence so that generators
    // can add into it.
    explicit Buffer(double seconds) : v(static_cast<size_t>(seconds * kRate)) {}
    size_t n() const { return v.size(); }
};

// Scales by the loudest sample, so generators need not watch their levels: with peak 0.8 that
// sample becomes 0.8 * 32767, rounded to 26214. It has to run last, because a later filter or
// added tone would change the level.
SynthClip Finish(Buffer& b, bool loopable, double peak = 0.8) {
    // The tiny floor keeps an all-silent buffer from dividing by zero.
    double m = 1e-9;
    for (double x : b.v) m = std::max(m, std::fabs(x));
    SynthClip c;
    c.loopable = loopable;
    c.samples.resize(b.n());
    for (size_t i = 0; i < b.n(); ++i)
        c.samples[i] = static_cast<std::int16_t>(std::lround(std::clamp(b.v[i] / m * peak, -1.0, 1.0) * 32767.0));
    return c;
}

// A one-pole low-pass, run in place.
void LowPass(Buffer& b, double cutoffHz) {
    // The step a is the share of the gap to the input closed per sample: 2600 Hz gives about 0.31,
    // 900 Hz about 0.12. The state y starts at 0, so the first samples ramp up from silence.
    double a = 1.0 - std::exp(-kTwoPi * cutoffHz / kRate), y = 0;
    for (double& x : b.v) x = y += a * (x - y);
}

// Adds to what is already in the buffer, so calls can overlap to make chords. Phase restarts at 0
// with each call.
void Tone(Buffer& b, double start, double len, double freq, double gain, double (*wave)(double), double decay = 4.0) {
    size_t i0 = static_cast<size_t>(start * kRate);
    // A note that runs past the end of the buffer is cut there, and one that starts past it adds
    // nothing.
    size_t i1 = std::min(b.n(), static_cast<size_t>((start + len) * kRate));
    for (size_t i = i0; i < i1; ++i) {
        double t = static_cast<double>(i - i0) / kRate;
        b.v[i] += gain * Env(t, len, 0.004, decay) * wave(freq * t);
    }
}

double Sine(double phase) { return std::sin(kTwoPi * phase); }

SynthClip Click(std::uint32_t h) {
    Buffer b(0.06);
    Noise n(h);
    // The hash moves the tone between 1800 and 2399 Hz, so different names click at slightly
    // different pitches.
    double f = 1800 + (h % 600);
    for (size_t i = 0; i < b.n(); ++i) {
        double t = i / kRate;
        b.v[i] = (0.6 * std::sin(kTwoPi * f * t) + 0.4 * n.Next()) * std::exp(-90 * t);
    }
    return Finish(b, false, 0.6);
}

SynthClip Bump(std::uint32_t h) {
    Buffer b(0.2);
    Noise n(h);
    double f0 = 150 + (h % 60), phase = 0;
    for (size_t i = 0; i < b.n(); ++i) {
        double t = i / kRate;
        double f = f0 * (0.45 + 0.55 * std::exp(-25 * t));  // the thump sags in pitch
        // Phase is summed sample by sample because the frequency changes; sin(f * t) with a moving
        // f would give the wrong pitch. With f0 at 150 Hz it sinks towards 67.5 Hz.
        phase += f / kRate;
        b.v[i] = std::sin(kTwoPi * phase) * std::exp(-18 * t) + 0.35 * n.Next() * std::exp(-120 * t);
    }
    return Finish(b, false);
}

SynthClip Splash(std::uint32_t h) {
    Buffer b(0.7);
    Noise n(h);
    for (size_t i = 0; i < b.n(); ++i) {
        double t = i / kRate;
        // A second, weaker burst peaks at 0.12 s, like water falling back.
        double burst = std::exp(-7 * t) + 0.4 * std::exp(-30 * std::fabs(t - 0.12));
        b.v[i] = n.Next() * burst;
    }
    LowPass(b, 2600);
    // Droplets: short high chirps after the splash.
    for (int k = 0; k < 5; ++k) {
        // Three bits of the hash delay each droplet by 0 to 0.07 s; the shift binds before the &.
        // The last one starts at 0.55 s at the latest and ends by 0.6 s, inside the buffer.
        double at = 0.08 + 0.1 * k + (h >> (k * 3) & 7) * 0.01;
        Tone(b, at, 0.05, 900 + 180 * ((h >> k) & 3), 0.25, Sine, 40);
    }
    return Finish(b, false);
}

SynthClip Engine(std::uint32_t h) {
    // One second that loops without a seam: every partial completes whole
    // cycles in it. The source's pitch makes it rev.
    Buffer b(1.0);
    const double base = 55 + (h % 4) * 5;  // whole hertz: whole cycles per second
    for (size_t i = 0; i < b.n(); ++i) {
        double t = i / kRate;
        // Swings between 0 and 1 at twice the base pitch, pulsing the square wave.
        double firing = 0.5 + 0.5 * std::sin(kTwoPi * base * 2 * t);
        b.v[i] = 0.6 * Square(base * t) * firing + 0.3 * std::sin(kTwoPi * base * 3 * t);
    }
    // Filter two laps and keep the second, so the filter has settled when
    // the loop starts and the seam is inaudible.
    Buffer twice(2.0);
    for (size_t i = 0; i < twice.n(); ++i) twice.v[i] = b.v[i % b.n()];
    LowPass(twice, 900);
    // The second lap is exactly as long as b, 44100 samples, so the copy fills it; changing one of
    // the two lengths means changing the other.
    std::copy(twice.v.begin() + static_cast<std::ptrdiff_t>(b.n()), twice.v.end(), b.v.begin());
    return Finish(b, true, 0.55);
}

SynthClip Explosion(std::uint32_t h) {
    Buffer b(1.3);
    Noise n(h);
    for (size_t i = 0; i < b.n(); ++i) {
        double t = i / kRate;
        b.v[i] = n.Next() * (std::exp(-3.2 * t) * (t < 0.01 ? t / 0.01 : 1.0));
    }
    // Only the noise is dulled; the low rumble, gliding from 90 Hz down to about 39 Hz, is added
    // after the filter.
    LowPass(b, 700);
    double phase = 0;
    for (size_t i = 0; i < b.n(); ++i) {
        double t = i / kRate;
        phase += (60 * std::exp(-1.5 * t) + 30) / kRate;
        b.v[i] += 0.6 * std::sin(kTwoPi * phase) * std::exp(-2.5 * t);
    }
    return Finish(b, false, 0.9);
}

SynthClip Music(std::uint32_t h) {
    // Four bars at 120 beats a minute: I V vi IV, bass, arpeggio and drums.
    const double beat = 0.5;
    const int bars = 4, beatsPerBar = 4;
    // 0.5 * 4 * 4 makes 8 seconds. The last notes end at 7.975 s, so none is cut where the loop
    // starts again.
    Buffer b(beat * bars * beatsPerBar);
    static const int kKeys[] = {0, 2, 5, 7, -3};
    const double root = 60 + kKeys[h % 5];
    // Semitones above the root, one row per bar; the first column is also the bass note.
    static const int kChords[4][3] = {{0, 4, 7}, {7, 11, 14}, {9, 12, 16}, {5, 9, 12}};
    // The key comes from h % 5 and the pattern from higher bits, so the two can vary apart from
    // each other.
    const int pattern = static_cast<int>((h >> 4) % 3);
    Noise n(h);
    for (int bar = 0; bar < bars; ++bar) {
        const int* chord = kChords[bar];
        for (int k = 0; k < beatsPerBar; ++k) {
            double t0 = (bar * beatsPerBar + k) * beat;
            // The bass sits two octaves down and jumps a fifth on the third beat: with root 60,
            // bar one plays note 36, then 43 at k = 2.
            Tone(b, t0, beat * 0.95, Midi(root - 24 + chord[0] + (k == 2 ? 7 : 0)), 0.5, Triangle, 2.5);
            for (int e = 0; e < 2; ++e) {
                // Pattern 0 climbs the chord 0 1 2 0 1 2 0 1 over the bar, pattern 1 runs down 2 1
                // 0 2 1 0 2 1, and pattern 2 skips about 0 2 1 0 2 1 0 2.
                int idx = pattern == 0 ? (k * 2 + e) % 3 : pattern == 1 ? 2 - (k * 2 + e) % 3 : (k + e * 2) % 3;
                Tone(b, t0 + e * beat * 0.5, beat * 0.45, Midi(root + chord[idx] + 12), 0.16, Square, 7);
            }
            // Kick on every beat, hat on the offbeats: short noise shapes.
            size_t i0 = static_cast<size_t>(t0 * kRate);
            for (size_t i = 0; i < static_cast<size_t>(0.12 * kRate) && i0 + i < b.n(); ++i) {
                double t = i / kRate;
                b.v[i0 + i] += 0.55 * std::sin(kTwoPi * (50 + 90 * std::exp(-40 * t)) * t) * std::exp(-22 * t);
            }
            size_t j0 = static_cast<size_t>((t0 + beat * 0.5) * kRate);
            for (size_t i = 0; i < static_cast<size_t>(0.04 * kRate) && j0 + i < b.n(); ++i)
                b.v[j0 + i] += 0.12 * n.Next() * std::exp(-120 * (i / kRate));
        }
    }
    return Finish(b, true, 0.7);
}

// The hash is ignored, so every countdown name gives the same beeps. They start at 0, 0.24 and
// 0.48 s, and the octave-higher one lasts from 0.72 to 1.12 s.
SynthClip Countdown(std::uint32_t) {
    // Three low beeps and a high one, timed with the 3-2-1 banner.
    Buffer b(1.2);
    for (int k = 0; k < 3; ++k) Tone(b, 0.0 + k * 0.24, 0.12, 660, 0.5, Square, 3);
    Tone(b, 0.72, 0.4, 1320, 0.55, Square, 2);
    LowPass(b, 5000);
    return Finish(b, false, 0.6);
}

SynthClip Fanfare(std::uint32_t h) {
    Buffer b(1.3);
    const double root = 67 + (h % 3);
    const double notes[] = {0, 4, 7, 12};
    // Notes start 0.13 s apart but last 0.14 s, so each fades out under the next; the fourth is
    // held to 1.14 s.
    for (int k = 0; k < 4; ++k) Tone(b, k * 0.13, k == 3 ? 0.75 : 0.14, Midi(root + notes[k]), 0.5, Square, k == 3 ? 1.6 : 5);
    Tone(b, 0.39, 0.75, Midi(root + 4), 0.3, Triangle, 1.6);
    LowPass(b, 4500);
    return Finish(b, false, 0.7);
}

SynthClip Coin(std::uint32_t h) {
    Buffer b(0.28);
    double f = Midi(83 + (h % 3));
    Tone(b, 0, 0.07, f, 0.5, Square, 6);
    // The second note is about a fourth higher and ends just as the buffer does, at 0.28 s.
    Tone(b, 0.07, 0.21, f * 1.335, 0.5, Square, 9);
    LowPass(b, 6000);
    return Finish(b, false, 0.5);
}

SynthClip Shoot(std::uint32_t h) {
    Buffer b(0.2);
    Noise n(h);
    double phase = 0;
    for (size_t i = 0; i < b.n(); ++i) {
        double t = i / kRate;
        // Falls from 1580 Hz to about 265 Hz over the clip; the 180 is the floor it heads for.
        phase += (1400 * std::exp(-14 * t) + 180) / kRate;
        b.v[i] = (0.7 * Square(phase) + 0.3 * n.Next()) * std::exp(-14 * t);
    }
    LowPass(b, 3500);
    return Finish(b, false, 0.55);
}

SynthClip Jump(std::uint32_t) {
    Buffer b(0.22);
    double phase = 0;
    for (size_t i = 0; i < b.n(); ++i) {
        double t = i / kRate;
        // Rises in a straight line from 300 to 1700 Hz over the 0.22 s.
        phase += (300 + 1400 * t / 0.22) / kRate;
        b.v[i] = Square(phase) * Env(t, 0.22, 0.003, 6);
    }
    LowPass(b, 3000);
    return Finish(b, false, 0.45);
}

SynthClip Whoosh(std::uint32_t h) {
    Buffer b(0.35);
    Noise n(h);
    double y = 0;
    for (size_t i = 0; i < b.n(); ++i) {
        double t = i / kRate;
        // The cutoff swells from 300 to 3300 Hz at the middle and back. LowPass takes one fixed
        // cutoff, so the same filter step is written out here with a per sample.
        double cutoff = 300 + 3000 * std::sin(kPi * t / 0.35);
        double a = 1.0 - std::exp(-kTwoPi * cutoff / kRate);
        y += a * (n.Next() - y);
        b.v[i] = y * std::sin(kPi * t / 0.35);
    }
    return Finish(b, false, 0.5);
}

SynthClip Fall(std::uint32_t) {
    Buffer b(0.7);
    double phase = 0;
    for (size_t i = 0; i < b.n(); ++i) {
        double t = i / kRate;
        // Drops two octaves at an even musical rate: 880 Hz at the start, 440 halfway, 220 at the
        // end.
        phase += (880 * std::pow(0.25, t / 0.7)) / kRate;
        b.v[i] = Triangle(phase) * Env(t, 0.7, 0.005, 1.5);
    }
    return Finish(b, false, 0.55);
}

SynthClip Cluck(std::uint32_t h) {
    Buffer b(0.3);
    Noise n(h);
    // Two short bursts 0.13 s apart, the second 80 Hz higher; the phase term bends each slightly
    // upwards.
    for (int k = 0; k < 2; ++k) {
        size_t i0 = static_cast<size_t>(k * 0.13 * kRate);
        double f = 520 + 80 * k + (h % 40);
        for (size_t i = 0; i < static_cast<size_t>(0.1 * kRate) && i0 + i < b.n(); ++i) {
            double t = i / kRate;
            b.v[i0 + i] += (Square(f * t * (1 + 0.3 * t)) * 0.6 + 0.4 * n.Next()) * std::exp(-30 * t);
        }
    }
    LowPass(b, 2200);
    return Finish(b, false, 0.5);
}

SynthClip Horn(std::uint32_t) {
    Buffer b(0.45);
    // Two held notes about a major third apart, summed into one chord.
    Tone(b, 0, 0.45, 370, 0.5, Square, 1.5);
    Tone(b, 0, 0.45, 466, 0.4, Square, 1.5);
    LowPass(b, 1500);
    return Finish(b, false, 0.55);
}

SynthClip Blip(std::uint32_t h) {
    Buffer b(0.15);
    // The hash picks one of 24 semitones, roughly 330 to 1245 Hz.
    Tone(b, 0, 0.15, Midi(64 + (h % 24)), 0.6, Sine, 14);
    return Finish(b, false, 0.5);
}

}  // namespace

// The first matching group wins, so the order of the tests is part of the result: "jump_fail" is a
// Jump, because that group comes before Fall. Words match anywhere in the name, in any letter
// case, and a name with none of them becomes a Blip.
SynthRecipe RecipeFor(const std::string& clipName) {
    std::string s = Lower(clipName);
    using R = SynthRecipe;
    if (Has(s, {"music", "bgm", "theme"})) return R::Music;
    if (Has(s, {"engine", "motor", "hum"})) return R::Engine;
    if (Has(s, {"explo", "boom", "bomb", "blast"})) return R::Explosion;
    if (Has(s, {"splash", "water", "sink"})) return R::Splash;
    if (Has(s, {"start_signal", "countdown", "ready"})) return R::Countdown;
    if (Has(s, {"win", "victory", "fanfare", "cheer", "crown"})) return R::Fanfare;
    if (Has(s, {"coin", "money", "cash", "score", "point", "pickup", "collect"})) return R::Coin;
    if (Has(s, {"shoot", "fire", "shot", "laser", "gun", "cannon", "catapult"})) return R::Shoot;
    if (Has(s, {"jump", "flip", "bounce"})) return R::Jump;
    if (Has(s, {"whoosh", "swing", "dash", "swipe"})) return R::Whoosh;
    if (Has(s, {"fall", "lose", "fail", "out", "dead", "die"})) return R::Fall;
    if (Has(s, {"chick", "cluck", "hen"})) return R::Cluck;
    if (Has(s, {"horn", "honk", "whistle"})) return R::Horn;
    if (Has(s, {"bump", "hit", "punch", "kick", "collide", "crash", "push", "thud"})) return R::Bump;
    if (Has(s, {"click", "button", "tap", "select", "back", "open", "panel"})) return R::Click;
    return R::Blip;
}

SynthClip SynthesizeClip(const std::string& clipName) {
    // The hash takes the name as written while RecipeFor lowers it, so "Coin" and "coin" share a
    // recipe but not a seed.
    std::uint32_t h = Hash(clipName);
    switch (RecipeFor(clipName)) {
        case SynthRecipe::Click: return Click(h);
        case SynthRecipe::Bump: return Bump(h);
        case SynthRecipe::Splash: return Splash(h);
        case SynthRecipe::Engine: return Engine(h);
        case SynthRecipe::Explosion: return Explosion(h);
        case SynthRecipe::Music: return Music(h);
        case SynthRecipe::Countdown: return Countdown(h);
        case SynthRecipe::Fanfare: return Fanfare(h);
        case SynthRecipe::Coin: return Coin(h);
        case SynthRecipe::Shoot: return Shoot(h);
        case SynthRecipe::Jump: return Jump(h);
        case SynthRecipe::Whoosh: return Whoosh(h);
        case SynthRecipe::Fall: return Fall(h);
        case SynthRecipe::Cluck: return Cluck(h);
        case SynthRecipe::Horn: return Horn(h);
        case SynthRecipe::Blip: return Blip(h);
    }
    // Reached only by a value outside the enum, since every recipe returns above.
    return Blip(h);
}

// Each duration must equal the Buffer size in the matching generator; changing one alone makes the
// reported length wrong.
float SynthClipLength(const std::string& clipName) {
    double s = 0.15;
    switch (RecipeFor(clipName)) {
        case SynthRecipe::Click: s = 0.06; break;
        case SynthRecipe::Bump: s = 0.2; break;
        case SynthRecipe::Splash: s = 0.7; break;
        case SynthRecipe::Engine: s = 1.0; break;
        case SynthRecipe::Explosion: s = 1.3; break;
        case SynthRecipe::Music: s = 8.0; break;
        case SynthRecipe::Countdown: s = 1.2; break;
        case SynthRecipe::Fanfare: s = 1.3; break;
        case SynthRecipe::Coin: s = 0.28; break;
        case SynthRecipe::Shoot: s = 0.2; break;
        case SynthRecipe::Jump: s = 0.22; break;
        case SynthRecipe::Whoosh: s = 0.35; break;
        case SynthRecipe::Fall: s = 0.7; break;
        case SynthRecipe::Cluck: s = 0.3; break;
        case SynthRecipe::Horn: s = 0.45; break;
        case SynthRecipe::Blip: s = 0.15; break;
    }
    // Cuts to whole samples just as Buffer does, so the answer equals seconds() of the finished
    // clip: Music gives 352800 / 44100 = 8.
    return static_cast<float>(static_cast<size_t>(s * kRate)) / SynthClip::kSampleRate;
}

}  // namespace jv
