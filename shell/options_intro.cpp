/*
 * Keeps the sound and vibration switches and runs the panel that flips them. One OptionsIntro
 * lives across scene loads, reads the stored values when it wakes and stores each change, while a
 * scene's Options shows the matching faces, plays clicks and forwards presses to it. In both
 * checks 0 means on and 1 means off. VibrateIfOn and SelectionIfOn do nothing when there is no
 * instance or vibration is off.
 */
#include "shell/options_intro.h"

#include "platform/store/player_prefs.h"
#include "shell/stored_keys.h"

namespace jv {

Ref<OptionsIntro> OptionsIntro::Instance;

OptionsIntro::OptionsIntro() {
    Operation("OffAllSound", &OptionsIntro::OffAllSound);
    Operation("OnAllSound", &OptionsIntro::OnAllSound);
    Operation("OffVibration", &OptionsIntro::OffVibration);
    Operation("OnVibration", &OptionsIntro::OnVibration);
}

void OptionsIntro::Awake() {
    // A later copy removes itself before reading or changing anything, so the first one keeps its
    // state.
    if (Instance && Instance.get() != this) {
        Destroy(&gameObject());
        return;
    }
    Instance = this;
    DontDestroyOnLoad(&gameObject());
    AudioCheck = PlayerPrefs::GetInt(keys::kAudioCheck);
    VibrationCheck = PlayerPrefs::GetInt(keys::kVibrationCheck);
    if (AudioCheck == 1) AudioListener::SetVolume(0);
    else if (AudioCheck == 0) AudioListener::SetVolume(1);
}

void OptionsIntro::OffAllSound() {
    AudioCheck = 1;
    AudioListener::SetVolume(0);
    PlayerPrefs::SetInt(keys::kAudioCheck, AudioCheck);
}

void OptionsIntro::OnAllSound() {
    AudioCheck = 0;
    AudioListener::SetVolume(1);
    PlayerPrefs::SetInt(keys::kAudioCheck, AudioCheck);
}

void OptionsIntro::OffVibration() {
    VibrationCheck = 1;
    PlayerPrefs::SetInt(keys::kVibrationCheck, 1);
}

void OptionsIntro::OnVibration() {
    VibrationCheck = 0;
    // Called without the gate because the check has just become 0. The pulse confirms that
    // vibration is back.
    TriggerSelection();
    PlayerPrefs::SetInt(keys::kVibrationCheck, VibrationCheck);
}

void OptionsIntro::Ensure() {
    if (Instance) return;
    CreateObject("OptionsIntro")->AddComponent<OptionsIntro>();
}

void VibrateIfOn() {
    if (OptionsIntro* o = OptionsIntro::Instance.get(); o && o->VibrationCheck == 0) o->TriggerVibrate();
}

void SelectionIfOn() {
    if (OptionsIntro* o = OptionsIntro::Instance.get(); o && o->VibrationCheck == 0) o->TriggerSelection();
}

// --- the options panel ---------------------------------------------------------

Options::Options() {
    Operation("OffAllSound", &Options::OffAllSound);
    Operation("OnAllSound", &Options::OnAllSound);
    Operation("OffVibration", &Options::OffVibration);
    Operation("OnVibration", &Options::OnVibration);
    Operation("OpenOption", &Options::OpenOption);
    Operation("CloseOptionsPanel", &Options::CloseOptionsPanel);
    Operation("BackHome", &Options::BackHome);
}

namespace {
void ShowFaces(const Ref<GameObject>& on, const Ref<GameObject>& off, int check) {
    // A stored value other than 0 or 1 leaves both faces as they were.
    if (check != 0 && check != 1) return;
    if (on) on->SetActive(check == 0);
    if (off) off->SetActive(check == 1);
}
}  // namespace

void Options::Awake() {
    if (!Source) Source = GetComponent<AudioSource>();
    int audio = PlayerPrefs::GetInt(keys::kAudioCheck);
    int vibration = PlayerPrefs::GetInt(keys::kVibrationCheck);
    // The live instance overrides the stored values, which serve only when none exists.
    if (OptionsIntro* o = OptionsIntro::Instance.get()) {
        audio = o->AudioCheck;
        vibration = o->VibrationCheck;
    }
    ShowFaces(SoundButtonOn, SoundButtonOff, audio);
    ShowFaces(VButtonOn, VButtonOff, vibration);
}

void Options::Play(const AudioClip& c) {
    if (AudioSource* s = Source.get()) s->PlayOneShot(c);
}

void Options::OffAllSound() {
    if (SoundButtonOff) SoundButtonOff->SetActive(true);
    if (SoundButtonOn) SoundButtonOn->SetActive(false);
    // No click is played here, since the volume has just gone to 0. A selection pulse answers the
    // press instead.
    if (OptionsIntro* o = OptionsIntro::Instance.get()) o->OffAllSound();
    SelectionIfOn();
}

void Options::OnAllSound() {
    if (SoundButtonOn) SoundButtonOn->SetActive(true);
    if (SoundButtonOff) SoundButtonOff->SetActive(false);
    // Has to come before the click, which would otherwise play at volume 0.
    if (OptionsIntro* o = OptionsIntro::Instance.get()) o->OnAllSound();
    Play(ButtonSound);
    SelectionIfOn();
}

void Options::OffVibration() {
    if (VButtonOn) VButtonOn->SetActive(false);
    if (VButtonOff) VButtonOff->SetActive(true);
    Play(ButtonSound);
    if (OptionsIntro* o = OptionsIntro::Instance.get()) o->OffVibration();
}

void Options::OnVibration() {
    if (VButtonOn) VButtonOn->SetActive(true);
    if (VButtonOff) VButtonOff->SetActive(false);
    Play(ButtonSound);
    // OptionsIntro gives the selection pulse itself, so calling SelectionIfOn here as well would
    // give two.
    if (OptionsIntro* o = OptionsIntro::Instance.get()) o->OnVibration();
}

void Options::OpenOption() {
    if (OptionsPanel) OptionsPanel->SetActive(true);
    Play(ButtonSound);
    Play(OpenOptionsSound);
    SelectionIfOn();
}

void Options::CloseOptionsPanel() {
    if (OptionsPanel) OptionsPanel->SetActive(false);
    Play(ButtonBackSound);
    SelectionIfOn();
}

void Options::BackHome(const std::string& sceneName) {
    // Gravity is a global setting, so it is put back to the normal downward pull before the next
    // scene loads.
    Physics::SetGravity({0, -9.81f, 0});
    SceneManager::LoadScene(sceneName);
}

}  // namespace jv
