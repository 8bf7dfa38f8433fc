#pragma once

#include <memory>
#include <string>
#include <vector>

#include "platform/engine/world.h"

namespace jv {

// A clip is a name; the backend synthesises or looks up its samples.
struct AudioClip {
    std::string name;
    bool empty() const { return name.empty(); }
};

// What sound hardware does; the null and recording twins stand in headless.
class AudioBackend {
public:
    virtual ~AudioBackend() = default;
    virtual int CreateVoice() { return next_++; }
    virtual void DestroyVoice(int) {}
    virtual void Play(int voice, const AudioClip& clip, bool loop, float pitch, float volume) {}
    virtual void PlayOneShot(int voice, const AudioClip& clip, float pitch, float volume) {}
    virtual void Stop(int voice) {}
    virtual void SetPitch(int voice, float pitch) {}
    virtual void SetVolume(int voice, float volume) {}
    virtual void SetListenerVolume(float volume) {}
    // The synthesised length, so isPlaying agrees between the runner and the window.
    virtual float ClipLength(const AudioClip& clip) const;

private:
    int next_ = 1;
};

class RecordingAudio : public AudioBackend {
public:
    struct Played {
        int voice;
        std::string clip;
        bool oneShot;
        bool loop;
        float pitch;
        float volume;
    };
    void Play(int voice, const AudioClip& clip, bool loop, float pitch, float volume) override {
        played.push_back({voice, clip.name, false, loop, pitch, volume});
    }
    void PlayOneShot(int voice, const AudioClip& clip, float pitch, float volume) override {
        played.push_back({voice, clip.name, true, false, pitch, volume});
    }
    void SetListenerVolume(float v) override { listenerVolume = v; }
    int Count(const std::string& clip) const {
        int n = 0;
        for (auto& p : played) n += p.clip == clip;
        return n;
    }
    std::vector<Played> played;
    float listenerVolume = 1;
};

namespace Audio {
// The process-wide backend (null until the desktop installs a real one).
AudioBackend& Backend();
void SetBackend(AudioBackend* backend);  // nullptr: back to null
}  // namespace Audio

namespace AudioListener {
float volume();
void SetVolume(float v);
}  // namespace AudioListener

class AudioSource : public Component {
public:
    AudioClip clip;
    bool loop = false;
    bool playOnAwake = false;
    float volume = 1;
    bool mute = false;

    float pitch() const { return pitch_; }
    void SetPitch(float p);
    void SetVolume(float v);
    void Play();
    void PlayOneShot(const AudioClip& c, float volumeScale = 1);
    void Stop();
    bool isPlaying() const;

    void Awake() override;
    void OnDisable() override;
    void OnDestroy() override;

private:
    int voice_ = 0;
    float pitch_ = 1;
    double playingUntil_ = -1;  // game time; loops play until stopped
    bool looping_ = false;
};

}  // namespace jv
