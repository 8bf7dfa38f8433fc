/*
 * Turns presses on the menu's widgets into shown and hidden panels, stored preferences and scene
 * loads. The constructor binds handler names to methods, and map handlers are generated from the
 * game catalogue. A choice first fills needMap with either LevelName or GameNum. The player-count
 * step, and for two or three players the bots step, then reads those fields to load a scene or
 * open a picker. Awake clears the stored set-up before Start runs, and Start can replay a grid
 * button to reopen a picker. The two static ints carry that choice across scene loads.
 */
#include "shell/menu_controller.h"

#include <algorithm>
#include <iterator>

#include "platform/store/player_prefs.h"
#include "shell/ads_control.h"
#include "shell/options_intro.h"
#include "shell/seats.h"
#include "shell/service.h"
#include "shell/stored_keys.h"

namespace jv {

Ref<MenuController> MenuController::instance;
Ref<GameObject> MenuController::itemToUnlock;
// Static so that it outlives the component. Awake leaves it alone, and Start reads it when the
// tank picker is reopened.
int MenuController::lastTankMode = 0;
int MenuController::isOpenMap = 0;

// Numbers the handlers by position in the catalogue's list, so the order of ScenesOfKind decides
// which button loads which map. Inserting a scene in the middle shifts the names of those after
// it, and the widgets bound to them must follow.
std::vector<MenuController::MapButton> MenuController::MapButtons(SceneKind kind) {
    // The handlers of each map picker, by the kind of map it offers.
    const char* prefix = "";
    switch (kind) {
        case SceneKind::RunMap: prefix = "RunMap"; break;
        case SceneKind::TankMap: prefix = "TankButton"; break;
        case SceneKind::TankDeathmatch: prefix = "TankButtonDeath"; break;
        case SceneKind::TankFlag: prefix = "TankButtonFlag"; break;
        case SceneKind::RaceMap: prefix = "RaceButton"; break;
        // Scenes of this kind have no picker, so they yield no handlers.
        case SceneKind::Game: return {};
    }
    std::vector<MapButton> out;
    // The number is built before the push, so an empty list gives 1 for the first scene and 2 for
    // the second.
    for (const std::string& scene : ScenesOfKind(kind))
        out.push_back({prefix + std::to_string(out.size() + 1), scene});
    return out;
}

// Joins the lists of the five picker kinds. Numbering restarts at 1 for each kind, and the
// differing prefixes keep the names apart: "TankButton1", "TankButtonDeath1" and "TankButtonFlag1"
// can all exist.
std::vector<MenuController::MapButton> MenuController::MapButtons() {
    std::vector<MapButton> out;
    for (SceneKind kind : {SceneKind::RunMap, SceneKind::TankMap, SceneKind::TankDeathmatch, SceneKind::TankFlag,
                           SceneKind::RaceMap})
        for (MapButton& b : MapButtons(kind)) out.push_back(std::move(b));
    return out;
}

// Registers the names under which widgets reach these methods. The strings are the contract with
// whoever binds a button, so renaming a method must leave its string as it is or change both
// sides.
MenuController::MenuController() {
    Operation("SumoGameButton", &MenuController::SumoGameButton);
    Operation("SoccerGameButton", &MenuController::SoccerGameButton);
    Operation("SeaBattleGameButton", &MenuController::SeaBattleGameButton);
    Operation("GhostGameButton", &MenuController::GhostGameButton);
    Operation("BumperGameButton", &MenuController::BumperGameButton);
    Operation("ColorGameButton", &MenuController::ColorGameButton);
    Operation("BoxGameButton", &MenuController::BoxGameButton);
    Operation("NinjaGameButton", &MenuController::NinjaGameButton);
    Operation("ChickenGameButton", &MenuController::ChickenGameButton);
    Operation("BankGameButton", &MenuController::BankGameButton);
    Operation("BombGameButton", &MenuController::BombGameButton);
    Operation("StickmanRun", &MenuController::StickmanRun);
    Operation("TankGameButton", &MenuController::TankGameButton);
    Operation("RaceGameButton", &MenuController::RaceGameButton);
    Operation("Player1", &MenuController::Player1);
    Operation("Player2", &MenuController::Player2);
    Operation("Player3", &MenuController::Player3);
    Operation("Player4", &MenuController::Player4);
    Operation("NeedBotYes", &MenuController::NeedBotYes);
    Operation("NeedBotNo", &MenuController::NeedBotNo);
    Operation("GameMode1Race", &MenuController::GameMode1Race);
    Operation("GameMode2Race", &MenuController::GameMode2Race);
    Operation("GameMode1Tank", &MenuController::GameMode1Tank);
    Operation("GameMode2Tank", &MenuController::GameMode2Tank);
    Operation("GameMode3Tank", &MenuController::GameMode3Tank);
    Operation("TournamentButton", &MenuController::TournamentButton);
    Operation("TournamentRandom", &MenuController::TournamentRandom);
    Operation("TournamentTanksRandom", &MenuController::TournamentTanksRandom);
    Operation("TournamentBigButton", &MenuController::TournamentBigButton);
    Operation("TournamentVSButton", &MenuController::TournamentVSButton);
    Operation("BackToMainMenu", &MenuController::BackToMainMenu);
    Operation("BackToPlayers", &MenuController::BackToPlayers);
    Operation("BackToTournaments", &MenuController::BackToTournaments);
    Operation("BackToTournamentsVS", &MenuController::BackToTournamentsVS);
    Operation("BackToPlayerCount", &MenuController::BackToPlayerCount);
    Operation("ComingSoon", &MenuController::ComingSoon);
    Operation("VideoRewarded", &MenuController::VideoRewarded);
    for (const MapButton& m : MapButtons()) {
        // The lambda runs long after this loop's temporary list is gone, so it captures its own
        // copy of the scene name, not a reference to m.
        std::string scene = m.scene;
        Operation(m.handler, [this, scene] {
            PlayButtonSound();
            LoadGame(scene);
            SelectionIfOn();
        });
    }
}

// Clears the hand-off keys before Start, which may write the player count again when it reopens a
// picker. Done in the other order, that fresh count would be lost.
void MenuController::Awake() {
    instance = this;
    // Opening the menu ends whatever tournament or set-up came before. The
    // level names stay: every starter overwrites the ones it uses.
    PlayerPrefs::DeleteKey(keys::kNeedBot);
    PlayerPrefs::DeleteKey(keys::kPlayerNumers);
    PlayerPrefs::DeleteKey(keys::kGameMode);
    for (int k = 0; k < 4; ++k) PlayerPrefs::DeleteKey(PlayerCountKey(k));
    for (int k = 0; k < 4; ++k) PlayerPrefs::DeleteKey(NewCountKey(k));
    PlayerPrefs::DeleteKey(keys::kIsBigTournament);
    PlayerPrefs::DeleteKey(keys::kTournamentLevelCount);
    PlayerPrefs::DeleteKey(keys::kIsCups);
    // A source that is already wired wins; the one on this object is only a fallback.
    if (!Source) Source = GetComponent<AudioSource>();
    World::Current().targetFrameRate = 60;
}

// Shows the grid first, then lets a pending isOpenMap replace it. With isOpenMap at 4,
// RaceGameButton hides panel 0, stores a count of 1 and shows panel 4. The value is reset to 0
// once used, so the next plain opening of the menu stays on the grid.
void MenuController::Start() {
    Time::SetTimeScale(1.0f);
    ShowPanel(0, true);
    // Back from a map game: land on that game's picker, one player set.
    switch (isOpenMap) {
        case 4: RaceGameButton(); isOpenMap = 0; break;
        case 3:
            TankGameButton();
            isOpenMap = 0;
            // TankGameButton opens the picker without touching the mode highlight, so modes 1 and
            // 2 are restored here. Mode 0 keeps the layout the scene starts with.
            if (lastTankMode == 1) HighlightTank(1, 2);
            if (lastTankMode == 2) HighlightTank(2, 1);
            break;
        case 2: StickmanRun(); isOpenMap = 0; break;
        default: break;
    }
}

// --- helpers ---------------------------------------------------------------------

void MenuController::Show(const Ref<GameObject>& o, bool on) {
    if (GameObject* g = o.get()) g->SetActive(on);
}

// An index outside Cam is ignored. The sign is tested before the cast, as a negative int would
// become a huge size_t.
void MenuController::ShowPanel(int index, bool on) {
    if (index >= 0 && static_cast<size_t>(index) < Cam.size()) Show(Cam[static_cast<size_t>(index)], on);
}

void MenuController::PlayButtonSound() {
    if (AudioSource* s = Source.get()) s->PlayOneShot(ButtonSound);
}

void MenuController::PlayBackSound() {
    if (AudioSource* s = Source.get()) s->PlayOneShot(ButtonBack);
}

void MenuController::LoadGame(const std::string& scene) {
    if (AdsControl* ads = AdsControl::Instance.get()) ads->HideBanner();
    SceneManager::LoadScene(scene);
}

// --- game grid ---------------------------------------------------------------------

// A grid button starts its game at once as a one-player match, or opens its
// map picker with one player set.
void MenuController::GridGame(bool map, const std::string& levelName, int gameNum) {
    PlayButtonSound();
    needMap = map;
    if (map) GameNum = gameNum;
    else LevelName = levelName;
    if (!Cam.empty()) {
        ShowPanel(0, false);
        Player1();
    }
    SelectionIfOn();
}

void MenuController::SumoGameButton() { GridGame(false, "Sumo", 0); }
void MenuController::SoccerGameButton() {
    // Makes AskBotsFor skip its question. The flag stays set on this component until
    // BackToMainMenu or BackToPlayers clears it.
    IsSoccer = true;
    GridGame(false, "Soccer", 0);
}
void MenuController::SeaBattleGameButton() { GridGame(false, "SeaBattle", 0); }
void MenuController::GhostGameButton() { GridGame(false, "Ghost", 0); }
void MenuController::BumperGameButton() { GridGame(false, "Bumpercar", 0); }
void MenuController::ColorGameButton() { GridGame(false, "ColorDash", 0); }
void MenuController::BoxGameButton() { GridGame(false, "BoxGame", 0); }
void MenuController::NinjaGameButton() { GridGame(false, "Ninja", 0); }
void MenuController::ChickenGameButton() { GridGame(false, "ChikkenGame", 0); }
void MenuController::BankGameButton() { GridGame(false, "BankGame", 0); }
void MenuController::BombGameButton() { GridGame(false, "BomberGame", 0); }
void MenuController::StickmanRun() { GridGame(true, {}, 2); }
void MenuController::TankGameButton() { GridGame(true, {}, 3); }
void MenuController::RaceGameButton() { GridGame(true, {}, 4); }

// --- player count and bots -----------------------------------------------------------

void MenuController::ShowVsEntries(bool live) {
    Show(VSblackButton, !live);
    for (auto& b : VSButton) Show(b, live);
}

// One or four players: no bots question.
void MenuController::AfterPlayerCount(int count) {
    PlayerPrefs::SetInt(keys::kPlayerNumers, count);
    if (needMap) {
        ShowPanel(1, false);
        ShowPanel(GameNum, true);
    } else {
        LoadGame(LevelName);
    }
}

void MenuController::Player1() {
    PlayButtonSound();
    AfterPlayerCount(1);
    // The two-team tournament needs four players; a count chosen after four
    // must not leave its entry live.
    ShowVsEntries(false);
    SelectionIfOn();
}

// Two or three players: ask about bots, except for soccer, whose two teams
// always fill every seat.
void MenuController::AskBotsFor(int count) {
    PlayButtonSound();
    PlayerPrefs::SetInt(keys::kPlayerNumers, count);
    if (IsSoccer) {
        LoadGame(LevelName);
    } else {
        ShowPanel(1, false);
        Show(BotsCam, true);
    }
    ShowVsEntries(false);
    SelectionIfOn();
}

void MenuController::Player2() { AskBotsFor(2); }

void MenuController::Player3() { AskBotsFor(3); }

void MenuController::Player4() {
    PlayButtonSound();
    AfterPlayerCount(4);
    ShowVsEntries(true);
    SelectionIfOn();
}

// Second half of the path AskBotsFor began: the count is already stored, so this adds the bots
// answer as 1 or 0 and makes the same needMap choice as AfterPlayerCount, closing BotsCam instead
// of panel 1.
void MenuController::AfterBots(int needBot) {
    PlayButtonSound();
    PlayerPrefs::SetInt(keys::kNeedBot, needBot);
    if (needMap) {
        Show(BotsCam, false);
        ShowPanel(GameNum, true);
    } else {
        LoadGame(LevelName);
    }
    SelectionIfOn();
}

void MenuController::NeedBotYes() { AfterBots(1); }
void MenuController::NeedBotNo() { AfterBots(0); }

// --- modes -------------------------------------------------------------------------

void MenuController::HighlightRace(int button) {
    for (int i = 0; i < 2; ++i) {
        Show(GameModeRaceYes[static_cast<size_t>(i)], i == button);
        Show(GameModeRaceNo[static_cast<size_t>(i)], i != button);
    }
}

// The button and the map list are separate arguments because their orders differ: deathmatch is
// button 1 but list 2, and flag capture is button 2 but list 1. Passing the same number twice is
// right only for classic.
void MenuController::HighlightTank(int button, int mapPanel) {
    for (int i = 0; i < 3; ++i) {
        Show(GameModeTankYes[static_cast<size_t>(i)], i == button);
        Show(GameModeTankNo[static_cast<size_t>(i)], i != button);
        Show(TankMaps[static_cast<size_t>(i)], i == mapPanel);
    }
}

// Mode buttons give no selection feedback; the tank modes write no key.
void MenuController::GameMode1Race() {
    PlayButtonSound();
    HighlightRace(0);
    PlayerPrefs::SetInt(keys::kGameMode, 0);
}

void MenuController::GameMode2Race() {
    PlayButtonSound();
    HighlightRace(1);
    PlayerPrefs::SetInt(keys::kGameMode, 1);
}

// The tank mode reaches the match through the map list on show, since each list loads scenes of
// its own kind. lastTankMode only serves to restore the picker later.
void MenuController::GameMode1Tank() {
    PlayButtonSound();
    lastTankMode = 0;
    HighlightTank(0, 0);
}

void MenuController::GameMode2Tank() {
    PlayButtonSound();
    lastTankMode = 1;
    HighlightTank(1, 2);
}

void MenuController::GameMode3Tank() {
    PlayButtonSound();
    lastTankMode = 2;
    HighlightTank(2, 1);
}

// --- tournaments ---------------------------------------------------------------------

void MenuController::TournamentButton() {
    PlayButtonSound();
    needMap = true;
    // Panel 5 takes the place of a map picker, so the player-count and bots steps lead to the
    // tournaments without a branch of their own.
    GameNum = 5;
    ShowPanel(0, false);
    ShowPanel(1, true);
    SelectionIfOn();
}

void MenuController::TournamentRandom() {
    PlayButtonSound();
    ShowPanel(5, false);
    Show(RandomCamera, true);
    SelectionIfOn();
}

void MenuController::TournamentTanksRandom() {
    PlayButtonSound();
    ShowPanel(5, false);
    Show(RandomTanksCamera, true);
    SelectionIfOn();
}

void MenuController::TournamentBigButton() {
    PlayButtonSound();
    ShowPanel(5, false);
    Show(BigTournamentCamera, true);
    SelectionIfOn();
}

void MenuController::TournamentVSButton() {
    PlayButtonSound();
    ShowPanel(5, false);
    Show(VSTournamentCamera, true);
    SelectionIfOn();
}

// --- back buttons ---------------------------------------------------------------------

void MenuController::BackToMainMenu() {
    PlayBackSound();
    if (!Cam.empty()) {
        ShowPanel(0, true);
        ShowPanel(1, false);
    }
    // Overwrites an earlier yes, so that it cannot carry over into a later one-player or
    // four-player choice, which does not write this key.
    PlayerPrefs::SetInt(keys::kNeedBot, 0);
    IsSoccer = false;
    SelectionIfOn();
}

// Serves whichever panel GameNum names, from the map pickers to the tournaments, and returns to
// the player count. The race mode goes back to its first setting in both the highlight and the
// stored key, which must agree. needMap and GameNum are kept, so choosing a new count leads to the
// same panel again.
void MenuController::BackToPlayers() {
    PlayButtonSound();
    HighlightRace(0);
    PlayerPrefs::SetInt(keys::kGameMode, 0);
    IsSoccer = false;
    ShowPanel(1, true);
    ShowPanel(GameNum, false);
    PlayerPrefs::SetInt(keys::kNeedBot, 0);
    PlayBackSound();
    SelectionIfOn();
}

void MenuController::BackToPlayerCount() {
    PlayBackSound();
    Show(BotsCam, false);
    ShowPanel(1, true);
    PlayerPrefs::SetInt(keys::kNeedBot, 0);
    SelectionIfOn();
}

void MenuController::ComingSoon() {
    PlayButtonSound();
    // Without a Service on the main camera there is no toast, just the sound.
    if (Service* s = FindMainCameraService()) s->CallShowToast("即将推出，敬请期待");
    SelectionIfOn();
}

void MenuController::BackToTournaments() {
    PlayBackSound();
    ShowPanel(5, true);
    Show(BigTournamentCamera, false);
    SelectionIfOn();
}

void MenuController::BackToTournamentsVS() {
    PlayBackSound();
    ShowPanel(5, true);
    Show(VSTournamentCamera, false);
    SelectionIfOn();
}

// --- unlock by video ---------------------------------------------------------------------

void MenuController::VideoRewarded() {
    if (GameObject* button = itemToUnlock.get()) {
        const std::string& name = button->name;
        bool unlockable = std::find_if(std::begin(keys::kUnlockKeys), std::end(keys::kUnlockKeys),
                                       [&](const keys::Key& k) { return name == k.name; }) != std::end(keys::kUnlockKeys);
        // A second reward for the same game leaves its stored value alone.
        if (unlockable && !PlayerPrefs::HasKey(name)) PlayerPrefs::SetString(name, name);
    }
    if (AudioSource* s = Source.get()) s->PlayOneShot(LockSound);
    // Dropped so that another reward cannot unlock this item without a new choice.
    itemToUnlock.reset();
}

}  // namespace jv
