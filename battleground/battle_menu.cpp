/*
 * Drives the battleground's menu: buttons call operations by name, which switch panels, store
 * choices in PlayerPrefs and finally load the match scene. A single game runs from
 * StartSinglePlayer to SetPlayerNumber, which puts the bot count in GameManager, and on to
 * EnterGame. The character presets reach the panels through BattleMenu::instance, so the menu's
 * Start has to run before a preset can switch them. A locked preset waits under a PlayerPrefs key
 * until the video reward picks it up.
 */
#include "battleground/battle_menu.h"

#include <cstdlib>

#include "battleground/random_name.h"
#include "platform/audio/audio.h"
#include "platform/host/host.h"
#include "platform/shooter/game_manager.h"
#include "platform/store/player_prefs.h"
#include "shell/global_value.h"
#include "shell/service.h"

namespace jv {

using shooter::GameManager;

Ref<BattleMenu> BattleMenu::instance;

namespace {
void Toast(const std::string& text) {
    if (Service* s = FindMainCameraService()) s->CallShowToast(text);
}
// Writes to the first direct child that carries a Text and stops there. A missing object or label
// is passed over silently.
void SetChildText(const std::string& object, const std::string& text) {
    GameObject* o = Find(object);
    if (!o) return;
    for (Transform* t : o->transform().children())
        if (Text* label = t->gameObject().GetComponent<Text>()) {
            label->SetText(text);
            return;
        }
}
}  // namespace

// These strings are what a button's operation must spell. A button with the argument "49" on
// SetPlayerNumber reaches the method with that text.
BattleMenu::BattleMenu() {
    Operation("StartSinglePlayer", &BattleMenu::StartSinglePlayer);
    Operation("SetPlayerNumber", &BattleMenu::SetPlayerNumber);
    Operation("HostOnline", &BattleMenu::HostOnline);
    Operation("HostLan", &BattleMenu::HostLan);
    Operation("FindInternetGame", &BattleMenu::FindInternetGame);
    Operation("Connect", &BattleMenu::Connect);
    Operation("StopFinding", &BattleMenu::StopFinding);
    Operation("Exit", &BattleMenu::Exit);
    Operation("ChooseLevel", &BattleMenu::ChooseLevel);
    Operation("ChangeName", &BattleMenu::ChangeName);
    Operation("OpenPanel", &BattleMenu::OpenPanel);
}

void BattleMenu::Start() {
    instance = this;
    GameManager::playing = false;
    // The time scale is global and the revive offer holds it at 0, so the menu sets it running
    // again.
    Time::SetTimeScale(1);
    // A name already in GameManager wins over the stored one; the fixed default serves only when
    // neither exists.
    if (GameManager::userName.empty())
        GameManager::userName = PlayerPrefs::HasKey("BCSPlayerName") ? PlayerPrefs::GetString("BCSPlayerName") : "小星";
    SetChildText("Button(Name)", GameManager::userName);
    std::string stored = PlayerPrefs::GetString("StartScene");
    if (!stored.empty()) startScene = stored;
    if (GameManager::returnToCount) {
        // Cleared before use, so the request opens the count panel once and does not repeat on the
        // next visit.
        GameManager::returnToCount = false;
        StartSinglePlayer();
    }
}

void BattleMenu::Update() {
    if (Text* t = NameLabel.get())
        if (t->text() != GameManager::userName) t->SetText(GameManager::userName);
}

// Shows the direct child of Panels that bears this name and hides its siblings. A name that
// matches none hides them all.
void BattleMenu::OpenPanel(const std::string& name) {
    GameObject* root = Panels.get();
    if (!root) return;
    for (Transform* t : root->transform().children()) t->gameObject().SetActive(t->gameObject().name == name);
}

void BattleMenu::StartSinglePlayer() { OpenPanel("SelectPlayerNum"); }

// The argument counts bots, not players: "49" is the 50-player game. With 0 wins both 49 and 99
// are refused, with 1 win only 99 is, and from 2 wins both pass.
void BattleMenu::SetPlayerNumber(const std::string& arg) {
    int n = std::atoi(arg.c_str());
    int wins = PlayerPrefs::GetInt("Win");
    if (n == 99 && wins <= 1) {
        Toast("50人场次取得胜利即可解锁");
        return;
    }
    if (n == 49 && wins <= 0) {
        Toast("20人场次取得胜利即可解锁");
        return;
    }
    PlayerPrefs::SetInt("StartMoreGame", 1);
    if (Text* f = BotNumberField.get()) f->SetText(std::to_string(n));
    // The count is read back from the field when there is one, otherwise n is used. A count above
    // botMax is cut to it and the field rewritten to match.
    GameManager::botNumber = BotNumberField.get() ? std::atoi(BotNumberField->text().c_str()) : n;
    if (GameManager::botNumber > GameManager::botMax) {
        GameManager::botNumber = GameManager::botMax;
        if (Text* f = BotNumberField.get()) f->SetText(std::to_string(GameManager::botMax));
    }
    EnterGame(3);
}

void BattleMenu::EnterGame(int type) {
    gameType = type;
    if (type == 3) {
        // A single game hosts itself, off line, and starts at once.
        SceneManager::LoadScene(startScene.empty() ? "battleground" : startScene);
        return;
    }
    OpenPanel("NetworkUnavailable");
}

void BattleMenu::HostOnline() { EnterGame(1); }
void BattleMenu::HostLan() { EnterGame(2); }
void BattleMenu::Connect() { EnterGame(0); }
void BattleMenu::FindInternetGame() { OpenPanel("FindGame"); }
void BattleMenu::StopFinding() { OpenPanel("Home"); }
void BattleMenu::Exit() { Host::Call("gameExit"); }

// Saved for later visits, where Start reads it back, and set in memory so that the next EnterGame
// already uses it.
void BattleMenu::ChooseLevel(const std::string& scene) {
    PlayerPrefs::SetString("StartScene", scene);
    startScene = scene;
}

// The drawn name is copied and stays in the list; CharacterPreset::Select takes it out later.
// DrawIndex gives -1 for a list of fewer than two names, and the old name is then kept.
void BattleMenu::ChangeName() {
    RandomName* names = RandomName::instance.get();
    if (!names) return;
    int i = names->DrawIndex();
    if (i < 0) return;
    std::string name = names->nameLists[static_cast<size_t>(i)];
    PlayerPrefs::SetString("BCSPlayerName", name);
    GameManager::userName = name;
    SetChildText("Button(Name)", name);
    SetChildText("Button(Name1)", name);
}

CharacterPreset::CharacterPreset() {
    Operation("Choose", &CharacterPreset::Choose);
}

void CharacterPreset::Start() {
    // The preset with index 2 is always free.
    PlayerPrefs::SetInt("UnLockePlayer2", 1);
    SetChildText("Button(Name1)", PlayerPrefs::GetString("BCSPlayerName"));
}

bool CharacterPreset::Unlocked() const { return PlayerPrefs::GetInt("UnLockePlayer" + std::to_string(index)) == 1; }

void CharacterPreset::Update() {
    // The presets count from 0, so -1 matches none and no mark shows before the first choice.
    int chosen = PlayerPrefs::HasKey("PlayerIndex") ? PlayerPrefs::GetInt("PlayerIndex") : -1;
    if (GameObject* m = SelectionMark.get()) {
        bool on = chosen == index;
        if (m->activeSelf() != on) m->SetActive(on);
    }
    if (GameObject* m = VideoMark.get()) {
        bool on = !Unlocked() && GlobalValue::VideoAppear() == 1;
        if (m->activeSelf() != on) m->SetActive(on);
    }
}

void CharacterPreset::Choose() {
    if (Unlocked() || GlobalValue::VideoAppear() != 1) {
        Select();
    } else {
        // Stored before the video is requested: RewardPreset is static and has only this key to
        // tell which preset was asked for.
        PlayerPrefs::SetInt("LockePlayerIndex", index);
        if (Service* s = FindMainCameraService()) s->CallVideo(4);
    }
    if (GameObject* a = Find("BtnAudio"))
        if (AudioSource* src = a->GetComponent<AudioSource>()) src->Play();
}

void CharacterPreset::Select() {
    BattleMenu* menu = BattleMenu::instance.get();
    if (changeCharacter) {
        PlayerPrefs::SetInt("PlayerIndex", index);
        if (menu) menu->OpenPanel("Home");
        std::string stored = PlayerPrefs::GetString("BCSPlayerName");
        // Remove succeeds only while the name is still listed, so choosing again with a name
        // already taken leaves userName alone.
        if (RandomName* names = RandomName::instance.get())
            if (names->Remove(stored)) GameManager::userName = stored;
    } else {
        if (menu) menu->OpenPanel("NewCharacter");
        PlayerPrefs::SetInt("PlayerIndex", index);
    }
}

// Unlocks the active preset whose index was stored by Choose, then selects it as a direct press
// would. Inactive presets are passed over.
void CharacterPreset::RewardPreset() {
    int locked = PlayerPrefs::GetInt("LockePlayerIndex");
    for (CharacterPreset* p : World::Current().FindObjectsOfType<CharacterPreset>()) {
        if (!p->isActiveAndEnabled() || p->index != locked) continue;
        PlayerPrefs::SetInt("UnLockePlayer" + std::to_string(locked), 1);
        p->Select();
    }
}

void updateKills::Start() {
    if (Text* t = Wins.get()) t->SetText("胜利  " + std::to_string(PlayerPrefs::GetInt("Win")) + " 场");
    if (Text* t = kills.get()) t->SetText("击败  " + std::to_string(PlayerPrefs::GetInt("Kills")) + " 人");
}

}  // namespace jv
