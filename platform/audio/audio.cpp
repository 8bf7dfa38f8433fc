/*
 * Sources send their sound to one shared backend but keep their own record of what is playing, in
 * game time. Play sets that record, Stop clears it and isPlaying reads it without asking the
 * backend. Awake must run first, since it creates the voice the other calls pass on.
 */
#include "platform/audio/audio.h"

#include "platform/audio/synth.h"

#include <algorithm>

namespace jv {

namespace {
AudioBackend gNull;
AudioBackend* gBackend = nullptr;
float gListenerVolume = 1;
}  // namespace

namespace Audio {
AudioBackend& Backend() { return gBackend ? *gBackend : gNull; }
void SetBackend(AudioBackend* backend) {
    gBackend = backend;
    // The volume outlives a swap of backends, so the new one has to be told it.
    Backend().SetListenerVolume(gListenerVolume);
}
}  // namespace Audio

namespace AudioListener {
float volume() { return gListenerVolume; }
void SetVolume(float v) {
    gListenerVolume = v;
    Audio::Backend().SetListenerVolume(v);
}
}  // namespace AudioListener

void AudioSource::Awake() {
    voice_ = Audio::Backend().CreateVoice();
    if (playOnAwake && !clip.empty()) Play();
}

void AudioSource::OnDisable() { Stop(); }

void AudioSource::OnDestroy() {
    Stop();
    Audio::Backend().DestroyVoice(voice_);
    voice_ = 0;
}

void AudioSource::SetPitch(float p) {
    pitch_ = p;
    Audio::Backend().SetPitch(voice_, p);
}

void AudioSource::SetVolume(float v) {
    volume = v;
    Audio::Backend().SetVolume(voice_, v);
}

void AudioSource::Play() {
    if (clip.empty()) return;
    looping_ = loop;
    // A 2 s clip at pitch 0.5 ends after 4 s; the 0.05 floor prevents division by zero or a
    // negative length. Set even when muted, so isPlaying still runs its course.
    playingUntil_ = World::Current().time() + Audio::Backend().ClipLength(clip) / std::max(0.05f, pitch_);
    if (!mute) Audio::Backend().Play(voice_, clip, loop, pitch_, volume);
}

void AudioSource::PlayOneShot(const AudioClip& c, float volumeScale) {
    if (c.empty() || mute) return;
    // Leaves playingUntil_ alone, so isPlaying does not count one-shots.
    Audio::Backend().PlayOneShot(voice_, c, pitch_, volume * volumeScale);
}

void AudioSource::Stop() {
    if (playingUntil_ < 0 && !looping_) return;
    playingUntil_ = -1;
    looping_ = false;
    Audio::Backend().Stop(voice_);
}

bool AudioSource::isPlaying() const {
    if (looping_) return true;
    return playingUntil_ >= 0 && World::Current().time() < playingUntil_;
}

float AudioBackend::ClipLength(const AudioClip& clip) const { return SynthClipLength(clip.name); }

}  // namespace jv
