#pragma once

#include <memory>
#include <string>
#include <unordered_map>
#include <vector>

#include "platform/audio/audio.h"

namespace jv {

// Sound through OpenAL Soft. Each AudioSource voice is one OpenAL source;
// one-shots play on a shared pool so several overlap on one voice. Clips are
// synthesised from their names the first time they are played.
class OpenALAudio : public AudioBackend {
public:
    // Opens the default device; false when there is none.
    bool Open();
    ~OpenALAudio() override;

    int CreateVoice() override;
    void DestroyVoice(int voice) override;
    void Play(int voice, const AudioClip& clip, bool loop, float pitch, float volume) override;
    void PlayOneShot(int voice, const AudioClip& clip, float pitch, float volume) override;
    void Stop(int voice) override;
    void SetPitch(int voice, float pitch) override;
    void SetVolume(int voice, float volume) override;
    void SetListenerVolume(float volume) override;
    float ClipLength(const AudioClip& clip) const override;

    std::size_t clipCount() const { return buffers_.size(); }
    std::string deviceName() const { return deviceName_; }

private:
    unsigned Buffer(const std::string& clip);
    unsigned FreeShotSource();
    struct Voice {
        unsigned source = 0;
    };
    struct Shot {
        unsigned source = 0;
        int voice = 0;  // who played it: Stop on that voice stops it too
    };
    void* device_ = nullptr;   // ALCdevice
    void* context_ = nullptr;  // ALCcontext
    std::string deviceName_;
    std::unordered_map<std::string, unsigned> buffers_;
    std::unordered_map<int, Voice> voices_;
    std::vector<Shot> shots_;
    std::size_t nextShot_ = 0;
    int nextVoice_ = 1;
};

// OpenAL Soft on the default device, or the silent null backend when there
// is no device (headless machines, or ALSOFT_DRIVERS naming none).
std::unique_ptr<AudioBackend> CreateOpenALAudio();

}  // namespace jv
