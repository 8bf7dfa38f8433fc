#pragma once

#include "platform/audio/audio.h"
#include "platform/engine/world.h"
#include "platform/ui/widgets.h"

namespace jv {

// The persistent sound and vibration switches. Everything that gives
// haptic feedback asks it first, and only while VibrationCheck is 0.
class OptionsIntro : public Component {
public:
    OptionsIntro();
    static Ref<OptionsIntro> Instance;

    int AudioCheck = 0;      // 0 sound on, 1 off
    int VibrationCheck = 0;  // 0 vibration on, 1 off

    void Awake() override;
    void OffAllSound();
    void OnAllSound();
    void OffVibration();
    void OnVibration();
    // The physical effect is not ours to give; the call points are.
    virtual void TriggerVibrate() { ++vibrateCount; }
    virtual void TriggerSelection() { ++selectionCount; }

    int vibrateCount = 0;
    int selectionCount = 0;

    static void Ensure();
};

// Feedback helpers that apply the vibration gate.
void VibrateIfOn();
void SelectionIfOn();

// The options panel of a scene, with the home button that leaves the party.
class Options : public Component {
public:
    Options();
    Ref<GameObject> SoundButtonOn, SoundButtonOff, VButtonOn, VButtonOff, OptionsPanel;
    Ref<AudioSource> Source;
    AudioClip ButtonSound, ButtonBackSound, OpenOptionsSound;

    void Awake() override;
    void OffAllSound();
    void OnAllSound();
    void OffVibration();
    void OnVibration();
    void OpenOption();
    void CloseOptionsPanel();
    void BackHome(const std::string& sceneName);

private:
    void Play(const AudioClip& c);
};

}  // namespace jv
