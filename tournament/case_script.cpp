/*
 * Runs a timed reveal as a chain: OnEnable schedules Sound1, and each step schedules the next by
 * name until OpenLevel stores the picks and loads the first scene. The strings passed to Invoke
 * have to match the names the constructor registers.
 */
#include "tournament/case_script.h"

#include "platform/store/player_prefs.h"
#include "shell/stored_keys.h"
#include "tournament/random_level_tanks.h"

namespace jv {

CaseScript::CaseScript() {
    Operation("Sound1", &CaseScript::Sound1);
    Operation("Sound2", &CaseScript::Sound2);
    Operation("Sound3", &CaseScript::Sound3);
    Operation("OpenLevel", &CaseScript::OpenLevel);
}

void CaseScript::OnEnable() {
    if (!Source) Source = GetComponent<AudioSource>();
    if (AudioSource* s = Source.get()) {
        s->clip = ScrollSound;
        s->loop = true;
        s->Play();
    }
    Invoke("Sound1", 2.5f);
}

void CaseScript::Sound1() {
    if (AudioSource* s = Source.get()) {
        // Undoes the loop set in OnEnable, as the same source now plays OpenSound as a single
        // click.
        s->loop = false;
        s->Stop();
        s->clip = OpenSound;
        s->Play();
    }
    Invoke("Sound2", 0.5f);
}

void CaseScript::Sound2() {
    if (AudioSource* s = Source.get()) s->Play();
    Invoke("Sound3", 0.5f);
}

void CaseScript::Sound3() {
    if (AudioSource* s = Source.get()) s->Play();
    Invoke("OpenLevel", 0.5f);
}

namespace {
// Gives an empty string when the slot or the component chosen by tanks is missing.
std::string SlotLevel(const Ref<GameObject>& slot, bool tanks) {
    GameObject* o = slot.get();
    if (!o) return {};
    if (tanks) {
        auto* r = o->GetComponent<RandomLevelTanks>();
        return r ? r->LevelName : std::string{};
    }
    auto* r = o->GetComponent<RandomLevel>();
    return r ? r->LevelName : std::string{};
}
}  // namespace

void CaseScript::OpenLevel() {
    PlayerPrefs::SetInt(keys::kIsCups, 1);
    Level1name = SlotLevel(Level1, IsTanks);
    Level2name = SlotLevel(Level2, IsTanks);
    Level3name = SlotLevel(Level3, IsTanks);
    // Only matches 2 and 3 need storing, because Level1name is loaded right here.
    PlayerPrefs::SetString(keys::kLevelName[2], Level2name);
    PlayerPrefs::SetString(keys::kLevelName[3], Level3name);
    SceneManager::LoadScene(Level1name);
}

}  // namespace jv
