/*
 * Plays clips through OpenAL: clip names become cached buffers, each voice owns one source, and
 * one-shots borrow sources from a fixed pool. Open has to succeed first, because it makes current
 * the context that the other calls act on; CreateOpenALAudio does this and returns a plain
 * AudioBackend if it fails. Play and PlayOneShot both get their sound through Buffer, while Stop
 * and DestroyVoice look at the voice map and the pool.
 */
#include "platform/audio/openal_audio.h"

#include <algorithm>

#include <AL/al.h>
#include <AL/alc.h>

#include "platform/audio/synth.h"

namespace jv {

namespace {
constexpr std::size_t kShotSources = 24;
// A pitch of 0 is raised to 0.05, so the sound still moves on at a twentieth of its speed instead
// of stalling.
float SafePitch(float p) { return std::clamp(p, 0.05f, 8.0f); }
float SafeGain(float v) { return std::clamp(v, 0.0f, 4.0f); }
}  // namespace

bool OpenALAudio::Open() {
    auto* dev = alcOpenDevice(nullptr);
    if (!dev) return false;
    auto* ctx = alcCreateContext(dev, nullptr);
    // The members are set only after both steps succeed, so after a failure the destructor sees a
    // null context_ and does nothing.
    if (!ctx || !alcMakeContextCurrent(ctx)) {
        if (ctx) alcDestroyContext(ctx);
        alcCloseDevice(dev);
        return false;
    }
    device_ = dev;
    context_ = ctx;
    if (const ALCchar* name = alcGetString(dev, ALC_DEVICE_SPECIFIER)) deviceName_ = name;
    for (std::size_t i = 0; i < kShotSources; ++i) {
        ALuint s = 0;
        alGenSources(1, &s);
        // A device may grant fewer sources than asked; the pool keeps what it got, and Open
        // succeeds even with an empty one.
        if (alGetError() != AL_NO_ERROR) break;
        alSourcei(s, AL_SOURCE_RELATIVE, AL_TRUE);  // sounds are not placed in space
        shots_.push_back({s, 0});
    }
    return true;
}

OpenALAudio::~OpenALAudio() {
    if (!context_) return;
    for (auto& [id, v] : voices_) {
        alSourceStop(v.source);
        alDeleteSources(1, &v.source);
    }
    for (auto& s : shots_) {
        alSourceStop(s.source);
        alDeleteSources(1, &s.source);
    }
    // OpenAL refuses to delete a buffer that is still attached to a source, so the sources go
    // first.
    for (auto& [name, b] : buffers_) alDeleteBuffers(1, &b);
    alcMakeContextCurrent(nullptr);
    alcDestroyContext(static_cast<ALCcontext*>(context_));
    alcCloseDevice(static_cast<ALCdevice*>(device_));
}

unsigned OpenALAudio::Buffer(const std::string& clip) {
    auto it = buffers_.find(clip);
    if (it != buffers_.end()) return it->second;
    SynthClip c = SynthesizeClip(clip);
    ALuint b = 0;
    alGenBuffers(1, &b);
    alBufferData(b, AL_FORMAT_MONO16, c.samples.data(), static_cast<ALsizei>(c.samples.size() * sizeof(std::int16_t)),
                 SynthClip::kSampleRate);
    if (alGetError() != AL_NO_ERROR) {
        alDeleteBuffers(1, &b);
        b = 0;
    }
    // A failure is stored as 0 too, so the clip is not synthesised again; a source given buffer 0
    // has nothing to play.
    buffers_[clip] = b;
    return b;
}

int OpenALAudio::CreateVoice() {
    // Ids start at 1, which leaves 0 free to mean "no owner" in a Shot.
    int id = nextVoice_++;
    ALuint s = 0;
    alGenSources(1, &s);
    if (alGetError() != AL_NO_ERROR) s = 0;  // out of sources: this voice stays silent
    if (s) alSourcei(s, AL_SOURCE_RELATIVE, AL_TRUE);
    voices_[id] = {s};
    return id;
}

void OpenALAudio::DestroyVoice(int voice) {
    auto it = voices_.find(voice);
    if (it == voices_.end()) return;
    if (it->second.source) {
        alSourceStop(it->second.source);
        alDeleteSources(1, &it->second.source);
    }
    voices_.erase(it);
    // One-shots already sounding play to their end; they only lose their link to the voice.
    for (auto& s : shots_)
        if (s.voice == voice) s.voice = 0;
}

void OpenALAudio::Play(int voice, const AudioClip& clip, bool loop, float pitch, float volume) {
    auto it = voices_.find(voice);
    if (it == voices_.end() || !it->second.source || clip.empty()) return;
    ALuint s = it->second.source;
    // OpenAL does not accept a new buffer on a playing source, so it is stopped first.
    alSourceStop(s);
    alSourcei(s, AL_BUFFER, static_cast<ALint>(Buffer(clip.name)));
    alSourcei(s, AL_LOOPING, loop ? AL_TRUE : AL_FALSE);
    alSourcef(s, AL_PITCH, SafePitch(pitch));
    alSourcef(s, AL_GAIN, SafeGain(volume));
    alSourcePlay(s);
}

// Returns an index into shots_, not an OpenAL source name. The search starts at nextShot_ and
// wraps: with 24 sources, nextShot_ at 22, and 22 and 23 playing, slot 0 is taken and nextShot_
// becomes 1. The pool must not be empty, or the modulo divides by zero; PlayOneShot checks that.
unsigned OpenALAudio::FreeShotSource() {
    for (std::size_t k = 0; k < shots_.size(); ++k) {
        Shot& shot = shots_[(nextShot_ + k) % shots_.size()];
        ALint state = 0;
        alGetSourcei(shot.source, AL_SOURCE_STATE, &state);
        if (state != AL_PLAYING) {
            nextShot_ = (nextShot_ + k + 1) % shots_.size();
            return static_cast<unsigned>(&shot - shots_.data());
        }
    }
    // All busy: cut the oldest.
    unsigned i = static_cast<unsigned>(nextShot_);
    nextShot_ = (nextShot_ + 1) % shots_.size();
    return i;
}

void OpenALAudio::PlayOneShot(int voice, const AudioClip& clip, float pitch, float volume) {
    if (shots_.empty() || clip.empty()) return;
    Shot& shot = shots_[FreeShotSource()];
    shot.voice = voice;
    alSourceStop(shot.source);
    alSourcei(shot.source, AL_BUFFER, static_cast<ALint>(Buffer(clip.name)));
    alSourcei(shot.source, AL_LOOPING, AL_FALSE);
    alSourcef(shot.source, AL_PITCH, SafePitch(pitch));
    alSourcef(shot.source, AL_GAIN, SafeGain(volume));
    alSourcePlay(shot.source);
}

void OpenALAudio::Stop(int voice) {
    auto it = voices_.find(voice);
    if (it != voices_.end() && it->second.source) alSourceStop(it->second.source);
    for (auto& s : shots_)
        if (s.voice == voice) alSourceStop(s.source);
}

void OpenALAudio::SetPitch(int voice, float pitch) {
    auto it = voices_.find(voice);
    if (it != voices_.end() && it->second.source) alSourcef(it->second.source, AL_PITCH, SafePitch(pitch));
}

void OpenALAudio::SetVolume(int voice, float volume) {
    auto it = voices_.find(voice);
    if (it != voices_.end() && it->second.source) alSourcef(it->second.source, AL_GAIN, SafeGain(volume));
}

void OpenALAudio::SetListenerVolume(float volume) { alListenerf(AL_GAIN, SafeGain(volume)); }

float OpenALAudio::ClipLength(const AudioClip& clip) const { return SynthClipLength(clip.name); }

std::unique_ptr<AudioBackend> CreateOpenALAudio() {
    auto al = std::make_unique<OpenALAudio>();
    if (al->Open()) return al;
    return std::make_unique<AudioBackend>();
}

}  // namespace jv
