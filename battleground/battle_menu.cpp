/*
 * Runs the front menu: it turns button presses into panel changes, stored choices and match
 * starts. Buttons reach the methods through the operation names registered in the constructor.
 * Single games go straight to a match scene, while network games first pass through the lobby
 * panel with a NetSession that lives outside the menu. Update polls that session and the game
 * search each frame and redraws the open state from them, so the panels hold no copy of their own.
 * Character presets share the player's choice with the menu through PlayerPrefs.
 */
#include "battleground/battle_menu.h"

#include <algorithm>
#include <cstdlib>

#include "battleground/net_session.h"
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
// When no Service is found the message is dropped, so callers need no check of their own.
void Toast(const std::string& text) {
    if (Service* s = FindMainCameraService()) s->CallShowToast(text);
}
// Writes to the first child that has a Text and leaves later ones alone. A missing object is
// ignored, so a renamed button simply stops being updated.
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

// The names must match the operation strings the scene builder gives its buttons. The finder
// exists from here on, so Update can ask it without a search having been started.
BattleMenu::BattleMenu() : finder_(std::make_unique<GameFinder>()) {
    Operation("StartSinglePlayer", &BattleMenu::StartSinglePlayer);
    Operation("SetPlayerNumber", &BattleMenu::SetPlayerNumber);
    Operation("HostOnline", &BattleMenu::HostOnline);
    Operation("HostLan", &BattleMenu::HostLan);
    Operation("FindInternetGame", &BattleMenu::FindInternetGame);
    Operation("Connect", &BattleMenu::Connect);
    Operation("StopFinding", &BattleMenu::StopFinding);
    Operation("Exit", &BattleMenu::Exit);
    Operation("ToggleReady", &BattleMenu::ToggleReady);
    Operation("StartMatch", &BattleMenu::StartMatch);
    Operation("LeaveLobby", &BattleMenu::LeaveLobby);
    Operation("ChooseLevel", &BattleMenu::ChooseLevel);
    Operation("ChangeName", &BattleMenu::ChangeName);
    Operation("OpenPanel", &BattleMenu::OpenPanel);
}

// Defined here because the header only forward-declares GameFinder, and destroying the unique_ptr
// needs the full type.
BattleMenu::~BattleMenu() = default;

void BattleMenu::Start() {
    instance = this;
    // Back from a network game: say why it ended, and end it.
    if (NetSession* s = NetSession::Find()) {
        // The message has to be read before End, which destroys the session that holds it.
        if (!s->lostMessage.empty()) Toast(s->lostMessage);
        NetSession::End();
    }
    GameManager::playing = false;
    // A match may be left while its time scale is 0, so normal time is restored here.
    Time::SetTimeScale(1);
    // Stored only fills an empty name: one already set during this run survives the return from a
    // match.
    if (GameManager::userName.empty())
        GameManager::userName = PlayerPrefs::HasKey("BCSPlayerName") ? PlayerPrefs::GetString("BCSPlayerName") : "小星";
    SetChildText("Button(Name)", GameManager::userName);
    std::string stored = PlayerPrefs::GetString("StartScene");
    if (!stored.empty()) startScene = stored;
    // A one-time request to come back to the player count panel; it is cleared first so the next
    // visit opens normally.
    if (GameManager::returnToCount) {
        GameManager::returnToCount = false;
        StartSinglePlayer();
    }
}

void BattleMenu::OnDestroy() {
    if (finder_) finder_->Stop();
}

// The session is handled before the search, and both early returns skip the search because the
// session is gone or the scene is being left.
void BattleMenu::Update() {
    if (Text* t = NameLabel.get())
        if (t->text() != GameManager::userName) t->SetText(GameManager::userName);
    if (NetSession* s = NetSession::Find()) {
        // In the menu scene a lost session only records its message and loads nothing, so leaving
        // the lobby panel is done here.
        if (!s->lostMessage.empty()) {
            Toast(s->lostMessage);
            NetSession::End();
            OpenPanel("Home");
            return;
        }
        if (s->role == NetSession::Role::Client && s->started()) {
            // The host has started: its match scene is the battleground.
            SceneManager::LoadScene("battleground");
            return;
        }
        ShowLobby();
    }
    // Unscaled time keeps the search's timing independent of the time scale.
    if (finder_->finding()) {
        finder_->Poll(World::Current().unscaledTime());
        // The flag limits this to one toast per search; FindInternetGame clears it.
        if (finder_->lobbyUnreachable() && !finder_->lobbyAnswered() && !lobbyToastShown_) {
            lobbyToastShown_ = true;
            Toast("没有连接到大厅");
        }
        ShowFound();
    }
}

namespace {
// Writes only on a difference, since the panels are refreshed every frame.
void SetText(const Ref<Text>& label, const std::string& text) {
    if (Text* t = label.get())
        if (t->text() != text) t->SetText(text);
}
void SetActive(GameObject& o, bool on) {
    if (o.activeSelf() != on) o.SetActive(on);
}
}  // namespace

// Called each frame while a session exists, and directly after hosting or joining so the panel is
// filled as it opens.
void BattleMenu::ShowLobby() {
    NetSession* s = NetSession::Find();
    if (!s) return;
    const auto& roster = s->roster();
    // LobbyReady is indexed with the bound of LobbyNames, so both lists need the same length. Rows
    // beyond the roster are blanked, which also clears players who left.
    for (std::size_t i = 0; i < LobbyNames.size(); ++i) {
        bool listed = i < roster.size();
        // Names are shown as the plain text they are.
        SetText(LobbyNames[i], listed ? roster[i].name + (roster[i].isHost ? " (主机)" : "") : "");
        SetText(LobbyReady[i], listed ? (roster[i].ready ? "准备" : "等待") : "");
        if (Text* t = LobbyReady[i].get()) t->color = listed && roster[i].ready ? Color::Hex(0x66BB6A) : Color::Hex(0xFFCA28);
    }
    std::string status;
    if (s->role == NetSession::Role::Host) {
        if (s->online) status = s->lobbyAnswered() ? "已在大厅登记，等待玩家加入" : "正在连接大厅……";
        else status = "局域网游戏，等待玩家加入";
        // Replaces either waiting text once CanStart holds.
        if (s->CanStart()) status = "全部准备，可以开始";
    } else {
        // A negative own entry means this player is not in the host's roster yet.
        status = s->ownEntry() >= 0 ? "等待主机开始" : "正在加入游戏……";
    }
    SetText(LobbyStatus, status);
    SetText(ReadyText, s->ready() ? "取消准备" : "准备");
    if (Button* b = StartButton.get()) {
        // Joined players never see the start button; for the host it is greyed until CanStart
        // holds.
        SetActive(b->gameObject(), s->role == NetSession::Role::Host);
        b->interactable = s->CanStart();
    }
}

std::vector<FoundGame> BattleMenu::FoundGames() const {
    return finder_ ? finder_->games() : std::vector<FoundGame>{};
}

// Row i shows game i, the same index its button passes to Connect. Games beyond the last row are
// not shown, so with five rows a sixth waits until an earlier one disappears.
void BattleMenu::ShowFound() {
    std::vector<FoundGame> games = finder_->games();
    for (std::size_t i = 0; i < GameRows.size(); ++i) {
        Button* b = GameRows[i].get();
        if (!b) continue;
        bool listed = i < games.size();
        SetActive(b->gameObject(), listed);
        if (!listed) continue;
        const FoundGame& g = games[i];
        std::string line = g.hostName + "   " + std::to_string(g.players) + "/" + std::to_string(g.maxPlayers) + "   " +
                           (g.online ? "在线" : "局域网");
        for (Transform* t : b->gameObject().transform().children())
            if (Text* label = t->gameObject().GetComponent<Text>()) {
                if (label->text() != line) label->SetText(line);
                break;
            }
    }
    std::string status;
    // Connecting is shown only while a lobby is in use and has neither answered nor been given up;
    // a local search goes directly to the searching text.
    if (!games.empty()) status = "点击一个游戏加入";
    else if (finder_->online() && !finder_->lobbyAnswered() && !finder_->lobbyUnreachable()) status = "正在连接大厅……";
    else status = "正在查找游戏……";
    SetText(FindStatus, status);
}

// Shows the direct child with this name and hides its siblings. A name that matches none hides
// them all.
void BattleMenu::OpenPanel(const std::string& name) {
    GameObject* root = Panels.get();
    if (!root) return;
    for (Transform* t : root->transform().children()) t->gameObject().SetActive(t->gameObject().name == name);
}

void BattleMenu::StartSinglePlayer() { OpenPanel("SelectPlayerNum"); }

// The argument counts bots, not players: the 100 player game passes 99.
void BattleMenu::SetPlayerNumber(const std::string& arg) {
    int n = std::atoi(arg.c_str());
    int wins = PlayerPrefs::GetInt("Win");
    // With a stored Win count of 1, 49 bots are allowed and 99 are still refused; 99 needs 2.
    // Other numbers have no gate.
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
    // Read back from the label so the number shown and the number played agree; n is used directly
    // when there is no label.
    GameManager::botNumber = BotNumberField.get() ? std::atoi(BotNumberField->text().c_str()) : n;
    // Above botMax both the count and the label are lowered, keeping them equal.
    if (GameManager::botNumber > GameManager::botMax) {
        GameManager::botNumber = GameManager::botMax;
        if (Text* f = BotNumberField.get()) f->SetText(std::to_string(GameManager::botMax));
    }
    EnterGame(3);
}

// Type 3 loads a scene at once and type 0 joins the first game found. Type 1 hosts online, and any
// remaining value hosts on the local network.
void BattleMenu::EnterGame(int type) {
    gameType = type;
    if (type == 3) {
        // A single game hosts itself, off line, and starts at once.
        NetSession::End();
        SceneManager::LoadScene(startScene.empty() ? "battleground" : startScene);
        return;
    }
    if (type == 0) {
        Join(0);
        return;
    }
    // Hosting: the search stops; online the game is registered with the
    // lobby, on the local network it is announced there.
    if (finder_) finder_->Stop();
    bool online = type == 1;
    if (!NetSession::Host(GameManager::userName, online)) {
        Toast(online ? "没有连接到大厅" : "无法创建游戏");
        OpenPanel("Home");
        return;
    }
    OpenPanel("Lobby");
    ShowLobby();
}

void BattleMenu::HostOnline() {
    // Checked ahead of hosting so the player learns that no lobby is set, rather than that it
    // could not be reached.
    if (StoredLobbyAddress().empty()) {
        Toast("没有设置大厅");
        return;
    }
    EnterGame(1);
}

void BattleMenu::HostLan() { EnterGame(2); }

void BattleMenu::FindInternetGame() {
    std::string lobby = StoredLobbyAddress();
    if (lobby.empty()) Toast("没有设置大厅，只查找局域网游戏");
    lobbyToastShown_ = false;
    // A false result concerns the lobby alone: the local search is already running, so the panel
    // opens anyway. Setting the flag makes this the search's one toast.
    if (!finder_->Start(StoredLanPort(), lobby)) {
        lobbyToastShown_ = true;
        Toast("没有连接到大厅");
    }
    OpenPanel("FindGame");
    ShowFound();
}

void BattleMenu::Connect(const std::string& arg) {
    gameType = 0;
    // Empty or non-numeric text gives 0, and a negative number is raised to 0 before the unsigned
    // cast, so "-3" also means the first game.
    Join(arg.empty() ? 0 : static_cast<std::size_t>(std::max(0, std::atoi(arg.c_str()))));
}

void BattleMenu::Join(std::size_t index) {
    std::vector<FoundGame> games = finder_ ? finder_->games() : std::vector<FoundGame>{};
    // Covers an empty list as well as one that shrank after the row was drawn.
    if (index >= games.size()) {
        Toast("还没有找到游戏");
        return;
    }
    // The entry is copied out before the search stops, so joining does not depend on what the
    // finder keeps.
    FoundGame game = games[index];
    finder_->Stop();
    if (!NetSession::Join(game, GameManager::userName)) {
        Toast("无法加入游戏");
        OpenPanel("Home");
        return;
    }
    OpenPanel("Lobby");
    ShowLobby();
}

void BattleMenu::StopFinding() {
    if (finder_) finder_->Stop();
    OpenPanel("Home");
}

void BattleMenu::ToggleReady() {
    if (NetSession* s = NetSession::Find()) s->SetReady(!s->ready());
}

void BattleMenu::StartMatch() {
    NetSession* s = NetSession::Find();
    // The session's StartMatch comes last because it has effects: it runs only for a host, and the
    // scene loads only if it succeeds.
    if (!s || s->role != NetSession::Role::Host || !s->StartMatch()) return;
    SceneManager::LoadScene(startScene.empty() ? "battleground" : startScene);
}

void BattleMenu::LeaveLobby() {
    NetSession::End();
    OpenPanel("Home");
}

void BattleMenu::Exit() {
    if (finder_) finder_->Stop();
    // Ending the session before the exit call closes its connections while the game still runs.
    NetSession::End();
    Host::Call("gameExit");
}

// Stored for later visits to the menu and set directly for the current one.
void BattleMenu::ChooseLevel(const std::string& scene) {
    PlayerPrefs::SetString("StartScene", scene);
    startScene = scene;
}

void BattleMenu::ChangeName() {
    RandomName* names = RandomName::instance.get();
    if (!names) return;
    int i = names->DrawIndex();
    // A negative draw means there is no name to give, and the current one stays.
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

// Each preset has its own key, such as "UnLockePlayer3" for index 3, and only a stored 1 unlocks
// it.
bool CharacterPreset::Unlocked() const { return PlayerPrefs::GetInt("UnLockePlayer" + std::to_string(index)) == 1; }

void CharacterPreset::Update() {
    // With no stored choice, -1 keeps the mark off presets numbered from 0.
    int chosen = PlayerPrefs::HasKey("PlayerIndex") ? PlayerPrefs::GetInt("PlayerIndex") : -1;
    if (GameObject* m = SelectionMark.get()) {
        bool on = chosen == index;
        if (m->activeSelf() != on) m->SetActive(on);
    }
    if (GameObject* m = VideoMark.get()) {
        // The same condition under which Choose asks for a video, so the mark and the button
        // agree.
        bool on = !Unlocked() && GlobalValue::VideoAppear() == 1;
        if (m->activeSelf() != on) m->SetActive(on);
    }
}

void CharacterPreset::Choose() {
    if (Unlocked() || GlobalValue::VideoAppear() != 1) {
        Select();
    } else {
        // The reward arrives later through the static RewardPreset, which knows no button, so the
        // index is stored for it to find.
        PlayerPrefs::SetInt("LockePlayerIndex", index);
        if (Service* s = FindMainCameraService()) s->CallVideo(4);
    }
    if (GameObject* a = Find("BtnAudio"))
        if (AudioSource* src = a->GetComponent<AudioSource>()) src->Play();
}

// A change of character returns to Home, while a new character goes on to the NewCharacter panel.
// Both store the index.
void CharacterPreset::Select() {
    BattleMenu* menu = BattleMenu::instance.get();
    if (changeCharacter) {
        PlayerPrefs::SetInt("PlayerIndex", index);
        if (menu) menu->OpenPanel("Home");
        std::string stored = PlayerPrefs::GetString("BCSPlayerName");
        if (RandomName* names = RandomName::instance.get())
            if (names->Remove(stored)) GameManager::userName = stored;
    } else {
        if (menu) menu->OpenPanel("NewCharacter");
        PlayerPrefs::SetInt("PlayerIndex", index);
    }
}

// Unlocks and selects the preset whose index Choose stored; presets that are not active and
// enabled are passed over.
void CharacterPreset::RewardPreset() {
    int locked = PlayerPrefs::GetInt("LockePlayerIndex");
    for (CharacterPreset* p : World::Current().FindObjectsOfType<CharacterPreset>()) {
        if (!p->isActiveAndEnabled() || p->index != locked) continue;
        PlayerPrefs::SetInt("UnLockePlayer" + std::to_string(locked), 1);
        p->Select();
    }
}

// Read once, so the totals are those at the time the menu starts.
void updateKills::Start() {
    if (Text* t = Wins.get()) t->SetText("胜利  " + std::to_string(PlayerPrefs::GetInt("Win")) + " 场");
    if (Text* t = kills.get()) t->SetText("击败  " + std::to_string(PlayerPrefs::GetInt("Kills")) + " 人");
}

}  // namespace jv
