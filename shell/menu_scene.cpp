/*
 * Builds the party menu in code: a camera, a canvas, one controller object and a set of
 * full-screen panels whose buttons name operations on that controller. Each picker has a Build
 * function that makes its panel and hands it to the controller, usually by appending it to the Cam
 * list, so the order of calls in BuildMenuScene decides each panel's place there. The game grid
 * starts visible and the other panels made here start hidden. Buttons whose scene can't be played
 * are covered by a "coming soon" touch area, and locked games by a video lock. The tournament draw
 * panels come from builder functions registered beforehand.
 */
#include <string>

#include "platform/audio/audio.h"
#include "shell/lock_button.h"
#include "shell/game_catalogue.h"
#include "shell/match_scene.h"
#include "shell/menu_controller.h"
#include "shell/options_intro.h"
#include "shell/party_ui.h"
#include "shell/rate_script.h"
#include "shell/shell_scenes.h"
#include "shell/un_lock_new_game.h"

namespace jv {

namespace {

// Read by BuildTournaments each time the menu is built. An entry that is not set is skipped, and
// the controller field it would fill is not assigned.
TournamentPanelBuilders gTournamentPanels;

const Color kPanelColor = Color::Hex(0x5D4037, 0.96f);
const UIRect kFullScreen{0, 0, 1920, 1080};
// Rects give a centre and a size, with y growing upwards from the middle of the 1920x1080 screen.
// This one spans x -900 to -620 and y -495 to -365, the lower left corner, and panel content has
// to stay clear of it.
const UIRect kBackRect{-760, -430, 280, 130};

// The one string serves as both the object's name and the operation called on the menu, so it must
// match a registered operation exactly. The isBackButton flag is what lets Esc reach the button.
Button* BackButton(GameObject& panel, GameObject& menu, const std::string& operation) {
    Button* b = AddPartyButton(panel, operation, "返回", "Back", kBackRect, menu, operation);
    b->isBackButton = true;
    return b;
}

// A lock overlay over a game button, opened by a rewarded video. It dims the
// whole button (so a touch anywhere on it reaches the lock) and carries the
// lock as a badge in the corner, clear of the caption.
void AddLock(GameObject& gameButton, UIRect buttonRect) {
    GameObject* lock = CreateObject("Lock" + gameButton.name, &gameButton);
    auto* img = lock->AddComponent<Image>();
    img->shape = Image::Shape::RoundRect;
    // The overlay is a child of the button, so its centre at 0, 0 is the button's own centre and
    // the same width and height cover it exactly.
    img->rect = {0, 0, buttonRect.w, buttonRect.h};
    img->color = Color(0, 0, 0, 0.3f);
    // For a 320x150 button the badge's centre is at 160 - 34 = 126 and 75 - 30 = 45. At 56 wide it
    // spans x 98 to 154 and y 17 to 73, just inside the top right corner.
    AddIcon(*lock, "LockBadge" + gameButton.name, "lock", {buttonRect.w * 0.5f - 34, buttonRect.h * 0.5f - 30, 56, 56},
            Color::Hex(0x3E2723));
    lock->AddComponent<Button>()->rect = img->rect;  // touches are caught by the button's own rect
    lock->AddComponent<LockButton>();  // binds the overlay's click to the video
}

// A scene a player can be sent to: registered, and built by its catalogue row.
bool Playable(const std::string& scene) {
    const CatalogueRow* row = FindCatalogueRow(scene);
    // A scene without a catalogue row passes on registration alone. A row that is not marked built
    // blocks the scene even when it is registered.
    return SceneExists(scene) && (!row || row->built);
}

// A game whose scene is not in this build yet: shown greyed and not
// playable; a touch on it says it is coming rather than doing nothing.
void Unavailable(Button& b, GameObject& menu) {
    // The game button itself stops responding, so its handler can't hide the grid. The touch is
    // taken by a child with its own Button over the same area.
    b.interactable = false;
    GameObject* soon = CreateObject("ComingSoon" + b.gameObject().name, &b.gameObject());
    auto* img = soon->AddComponent<Image>();
    img->rect = {0, 0, b.rect.w, b.rect.h};
    // Zero alpha: this child is there for touches and must not cover the caption.
    img->color = Color(0, 0, 0, 0);
    auto* touch = soon->AddComponent<Button>();
    touch->rect = img->rect;
    touch->target = &menu;
    touch->operation = "ComingSoon";
}

// The two faces of a mode button: Yes shown while it is the chosen mode.
void AddModeFaces(GameObject& button, const std::string& field, int index, Ref<GameObject>& yes,
                  Ref<GameObject>& no, bool chosen) {
    // Names count from 1 while the index counts from 0: field "GameModeTank" with index 0 gives
    // "GameModeTankYes1" and "GameModeTankNo1".
    const std::string n = std::to_string(index + 1);
    // Both faces are bars in the same place, so exactly one may be active at a time. On a 130 high
    // button the lower edge is at -65, and the bar, spanning -77 to -63, runs along it as an
    // underline.
    Image* on = AddIcon(button, field + "Yes" + n, "mode_on", {0, -70, 300, 14}, Color::Hex(0xFFEB3B));
    Image* off = AddIcon(button, field + "No" + n, "mode_off", {0, -70, 300, 14}, Color(1, 1, 1, 0.25f));
    // AddIcon makes icon shapes. Changing the shape here turns both into plain rounded bars.
    on->shape = off->shape = Image::Shape::RoundRect;
    on->gameObject().SetActive(chosen);
    off->gameObject().SetActive(!chosen);
    // The callers pass slots of the controller's own arrays as yes and no, so the controller holds
    // both faces after the build.
    yes = &on->gameObject();
    no = &off->gameObject();
}

void BuildGameGrid(MenuController& m, GameObject& canvas, GameObject& menu) {
    // The only picker panel left active, which makes it the one the menu opens on.
    GameObject* grid = AddPanel(canvas, "GameGrid", kFullScreen, Color(0, 0, 0, 0));
    AddPartyLabel(*grid, "GameGridTitle", "选择游戏", "Choose a game", {0, 440, 1000, 110}, 80);
    struct Entry {
        const char* name;  // the locked buttons carry their unlock key as name
        const char* handler;
        const char* chinese;
        const char* english;
        bool locked;
        const char* scene;  // null for the map games: their pickers check each map
    };
    // The order of rows is the order on screen, five cells to a line. The tournament button below
    // has the fixed place of the fifteenth cell, so a further row in this table would land on top
    // of it.
    static const Entry kGames[] = {
        {"PushBady", "SumoGameButton", "相扑", "Sumo", true, "Sumo"},
        {"FootBall", "SoccerGameButton", "足球", "Soccer", true, "Soccer"},
        {"SeaBattle", "SeaBattleGameButton", "海战", "Sea battle", true, "SeaBattle"},
        {"Mora", "GhostGameButton", "幽灵", "Ghost", true, "Ghost"},
        {"TanBall", "BumperGameButton", "碰碰车", "Bumper cars", true, "Bumpercar"},
        {"Colors", "ColorGameButton", "涂色冲刺", "Colour dash", true, "ColorDash"},
        {"BoxGameButton", "BoxGameButton", "神秘箱", "Box", false, "BoxGame"},
        {"NinjaGame", "NinjaGameButton", "忍者", "Ninja", true, "Ninja"},
        {"ChickenGame", "ChickenGameButton", "抓小鸡", "Chicken", true, "ChikkenGame"},
        {"BankGame", "BankGameButton", "银行", "Bank", true, "BankGame"},
        {"BombGame", "BombGameButton", "炸弹", "Bomb", true, "BomberGame"},
        {"RunAnte", "StickmanRun", "障碍跑", "Obstacle run", true, nullptr},
        {"Tanks", "TankGameButton", "坦克", "Tanks", true, nullptr},
        {"RacingCar", "RaceGameButton", "赛车", "Race", true, nullptr},
    };
    int i = 0;
    for (const Entry& e : kGames) {
        const float x = -720.0f + 360.0f * static_cast<float>(i % 5);
        const float y = 260.0f - 190.0f * static_cast<float>(i / 5);
        const UIRect rect{x, y, 320, 150};
        // The entry's name becomes the object's name, from which the lock's name is also made,
        // while the handler is the operation called. A game that can't be played gets the "coming
        // soon" cover instead of a lock, so no video is offered for it. Entries with a null scene
        // skip that check and can still be locked.
        Button* b = AddPartyButton(*grid, e.name, e.chinese, e.english, rect, menu, e.handler);
        // The grid hides itself before loading: a missing scene would leave
        // the player on an empty screen.
        if (e.scene && !Playable(e.scene)) Unavailable(*b, menu);
        else if (e.locked) AddLock(b->gameObject(), rect);
        ++i;
    }
    // The fifteenth cell: tournaments.
    SetButtonFace(*AddPartyButton(*grid, "TournamentButton", "锦标赛", "Tournament", {720, -120, 320, 150}, menu,
                                  "TournamentButton"),
                  Color::Hex(0xFF7043));
    // The operation is empty on purpose: the component added next supplies the click, so the
    // target given here has nothing to call.
    Button* newGame = AddPartyButton(*grid, "UnLockNewGame", "解锁新游戏", "Unlock a new game",
                                     {0, -360, 460, 130}, *grid, {});
    newGame->gameObject().AddComponent<UnLockNewGame>();  // binds the click to its video
    // This has to be the first push, because BuildMenuScene passes Cam.front() to BuildOptions as
    // the grid.
    m.Cam.push_back(grid);
}

void BuildPlayerCount(MenuController& m, GameObject& canvas, GameObject& menu) {
    GameObject* panel = AddPanel(canvas, "PlayerCountPanel", kFullScreen, kPanelColor, false);
    AddPartyLabel(*panel, "PlayerCountTitle", "选择玩家人数", "How many players?", {0, 380, 1200, 120}, 84);
    static const char* kChinese[] = {"1人", "2人", "3人", "4人"};
    static const char* kEnglish[] = {"1 player", "2 players", "3 players", "4 players"};
    for (int n = 0; n < 4; ++n) {
        // Gives "Player1" to "Player4", used as both object name and operation, while n itself
        // counts from 0 for the captions and seat colours.
        const std::string op = "Player" + std::to_string(n + 1);
        // Centres at -630, -210, 210 and 630 are symmetric about the middle, and a width of 360
        // leaves gaps of 60.
        Button* b = AddPartyButton(*panel, op, kChinese[n], kEnglish[n],
                                   {-630.0f + 420.0f * static_cast<float>(n), 0, 360, 260}, menu, op);
        SetButtonFace(*b, SeatColor(n));
    }
    BackButton(*panel, menu, "BackToMainMenu");
    m.Cam.push_back(panel);
}

void BuildBots(MenuController& m, GameObject& canvas, GameObject& menu) {
    GameObject* panel = AddPanel(canvas, "BotsCam", kFullScreen, kPanelColor, false);
    AddPartyLabel(*panel, "BotsTitle", "空位由电脑玩家补上吗？", "Fill the empty seats with bots?",
                  {0, 300, 1500, 120}, 76);
    AddPartyButton(*panel, "NeedBotYes", "需要", "Yes", {-300, -20, 420, 200}, menu, "NeedBotYes");
    AddPartyButton(*panel, "NeedBotNo", "不需要", "No", {300, -20, 420, 200}, menu, "NeedBotNo");
    BackButton(*panel, menu, "BackToPlayerCount");
    // Held in its own field instead of Cam, so it takes no place in that list and can be built at
    // any point without shifting the others.
    m.BotsCam = panel;
}

// A picker's map buttons, one per catalogue map of `kind`, in rows of four
// from the top of the picker down.
void AddMapButtons(GameObject& panel, GameObject& menu, SceneKind kind, const char* chinese, const char* english,
                   float top) {
    int i = 0;
    // The controller supplies the maps, so each button's handler comes from the same list as the
    // scene it is checked against.
    for (const MenuController::MapButton& m : MenuController::MapButtons(kind)) {
        const std::string n = std::to_string(i + 1);
        // For i = 5 with top = 40 the column is 1 and the row is 1, which gives x = -200, y = -160
        // and the caption "Map 6".
        const float x = -600.0f + 400.0f * static_cast<float>(i % 4);
        const float y = top - 200.0f * static_cast<float>(i / 4);
        Button* b = AddPartyButton(panel, m.handler, chinese + n, english + n, {x, y, 340, 160}, menu, m.handler);
        // A map that can't be played keeps its cell and its number, since i advances either way.
        // The other maps therefore don't move or get renamed when one is added to the build.
        if (!Playable(m.scene)) Unavailable(*b, menu);
        ++i;
    }
}

void BuildRunPicker(MenuController& m, GameObject& canvas, GameObject& menu) {
    GameObject* panel = AddPanel(canvas, "RunMapPanel", kFullScreen, kPanelColor, false);
    AddPartyLabel(*panel, "RunMapTitle", "障碍跑：选择地图", "Obstacle run: choose a map", {0, 380, 1400, 120}, 80);
    // From a top of 40 the rows are centred at 40 and -160. A third row at -360 would reach into
    // the back button's area, so two rows, or eight maps, are what fits.
    AddMapButtons(*panel, menu, SceneKind::RunMap, "地图", "Map ", 40);
    BackButton(*panel, menu, "BackToPlayers");
    m.Cam.push_back(panel);
}

void BuildTankPicker(MenuController& m, GameObject& canvas, GameObject& menu) {
    GameObject* panel = AddPanel(canvas, "TankPanel", kFullScreen, kPanelColor, false);
    AddPartyLabel(*panel, "TankTitle", "坦克：选择模式和地图", "Tanks: choose a mode and a map",
                  {0, 440, 1400, 110}, 72);
    static const char* kModes[] = {"GameMode1Tank", "GameMode2Tank", "GameMode3Tank"};
    static const char* kChinese[] = {"经典", "死亡竞赛", "夺旗"};
    static const char* kEnglish[] = {"Classic", "Deathmatch", "Capture the flag"};
    for (int i = 0; i < 3; ++i) {
        // Each mode string is both the object's name and the operation, and its index also picks
        // the captions and the face slots, so the three arrays must stay in step.
        Button* b = AddPartyButton(*panel, kModes[i], kChinese[i], kEnglish[i],
                                   {-420.0f + 420.0f * static_cast<float>(i), 280, 360, 130}, menu, kModes[i]);
        // The first mode starts as the chosen one. This has to agree with the map group left
        // visible below, which is the classic one.
        AddModeFaces(b->gameObject(), "GameModeTank", i, m.GameModeTankYes[static_cast<size_t>(i)],
                     m.GameModeTankNo[static_cast<size_t>(i)], i == 0);
    }
    // TankMaps: 0 classic, 1 flag capture, 2 deathmatch (mode 2 shows 2, mode 3 shows 1).
    GameObject* classic = AddPanel(*panel, "TankMapsClassic", {0, -60, 1700, 500}, Color(0, 0, 0, 0));
    AddMapButtons(*classic, menu, SceneKind::TankMap, "地图", "Map ", 100);
    GameObject* flag = AddPanel(*panel, "TankMapsFlag", {0, -60, 1700, 500}, Color(0, 0, 0, 0), false);
    AddMapButtons(*flag, menu, SceneKind::TankFlag, "夺旗", "Flag ", 100);
    GameObject* death = AddPanel(*panel, "TankMapsDeath", {0, -60, 1700, 500}, Color(0, 0, 0, 0), false);
    AddMapButtons(*death, menu, SceneKind::TankDeathmatch, "竞技场", "Arena ", 100);
    m.TankMaps = {classic, flag, death};
    BackButton(*panel, menu, "BackToPlayers");
    m.Cam.push_back(panel);
}

void BuildRacePicker(MenuController& m, GameObject& canvas, GameObject& menu) {
    GameObject* panel = AddPanel(canvas, "RacePanel", kFullScreen, kPanelColor, false);
    AddPartyLabel(*panel, "RaceTitle", "赛车：选择模式和赛道", "Race: choose a mode and a track",
                  {0, 440, 1400, 110}, 72);
    static const char* kModes[] = {"GameMode1Race", "GameMode2Race"};
    static const char* kChinese[] = {"竞速赛", "淘汰赛"};
    static const char* kEnglish[] = {"Lap race", "Knockout"};
    for (int i = 0; i < 2; ++i) {
        Button* b = AddPartyButton(*panel, kModes[i], kChinese[i], kEnglish[i],
                                   {-220.0f + 440.0f * static_cast<float>(i), 280, 380, 130}, menu, kModes[i]);
        // Lap race starts marked as chosen, the same rule as for the tank modes.
        AddModeFaces(b->gameObject(), "GameModeRace", i, m.GameModeRaceYes[static_cast<size_t>(i)],
                     m.GameModeRaceNo[static_cast<size_t>(i)], i == 0);
    }
    // Both race modes use this single set of tracks, so changing the mode needs no swap of map
    // groups as it does for tanks.
    AddMapButtons(*panel, menu, SceneKind::RaceMap, "赛道", "Track ", 40);
    BackButton(*panel, menu, "BackToPlayers");
    m.Cam.push_back(panel);
}

void BuildTournaments(MenuController& m, GameObject& canvas, GameObject& menu) {
    GameObject* panel = AddPanel(canvas, "TournamentPanel", kFullScreen, kPanelColor, false);
    AddPartyLabel(*panel, "TournamentTitle", "选择锦标赛", "Choose a tournament", {0, 380, 1200, 120}, 84);
    // The four entries are centred at -640, -213, 213 and 640. At 400 wide that leaves gaps of
    // about 27, so there is no room to widen them.
    AddPartyButton(*panel, "TournamentRandom", "随机三场", "Three random matches", {-640, 60, 400, 220}, menu,
                   "TournamentRandom");
    AddPartyButton(*panel, "TournamentTanksRandom", "坦克三场", "Three tank matches", {-213, 60, 400, 220}, menu,
                   "TournamentTanksRandom");
    AddPartyButton(*panel, "TournamentBigButton", "自选五场", "Choose five matches", {213, 60, 400, 220}, menu,
                   "TournamentBigButton");
    // The two-team entry is live only with four players; otherwise a greyed twin.
    Button* vs = AddPartyButton(*panel, "TournamentVSButton", "二对二", "Two against two", {640, 60, 400, 220},
                                menu, "TournamentVSButton");
    // Starts hidden while its twin starts visible, so the entry reads as unavailable until the
    // controller switches the two.
    vs->gameObject().SetActive(false);
    m.VSButton.push_back(&vs->gameObject());
    // The twin is an Image without a Button, so it has no operation of its own to run. It takes
    // the same rect as the live entry, so the two must not be shown together.
    Image* black = AddIcon(*panel, "VSblackButton", "lock", {640, 60, 400, 220}, Color(0.4f, 0.4f, 0.4f, 1));
    black->shape = Image::Shape::RoundRect;
    AddPartyLabel(black->gameObject(), "VSblackButtonText", "二对二（需4人）", "Two against two (4 players)",
                  {0, 0, 380, 200}, 44, Color(0.8f, 0.8f, 0.8f, 1));
    m.VSblackButton = &black->gameObject();
    BackButton(*panel, menu, "BackToPlayers");
    m.Cam.push_back(panel);

    // One builder makes both draws: false gives the general one and true the tank one. These
    // panels go in named fields rather than Cam, so their presence does not affect the places in
    // that list.
    if (gTournamentPanels.randomRoller) {
        m.RandomCamera = gTournamentPanels.randomRoller(canvas, false);
        m.RandomTanksCamera = gTournamentPanels.randomRoller(canvas, true);
    }
    if (gTournamentPanels.bigTournament) m.BigTournamentCamera = gTournamentPanels.bigTournament(canvas, menu);

    if (gTournamentPanels.vsTournament) m.VSTournamentCamera = gTournamentPanels.vsTournament(canvas, menu);
}

void BuildOptions(GameObject& canvas, GameObject& grid) {
    // Options gets its own object because its buttons call operations on Options, not on the menu
    // controller. The audio source sits beside it since Options::Awake looks for one on its own
    // object.
    GameObject* owner = CreateObject("Options");
    owner->AddComponent<AudioSource>();
    auto* o = owner->AddComponent<Options>();
    o->ButtonSound = {"click"};
    o->ButtonBackSound = {"click_back"};
    o->OpenOptionsSound = {"open_panel"};
    // A child of the canvas rather than of a panel, so hiding the grid or a picker does not hide
    // it.
    AddPartyButton(canvas, "OpenOption", "设置", "Options", {820, 460, 220, 110}, *owner, "OpenOption");
    // The grid is the party's first panel: back from it is the front menu.
    AddPartyButton(grid, "GridBackHome", "返回", "Back", kBackRect, *owner, "BackHome", "mainmenu")->isBackButton =
        true;

    // The panel is a full-screen shade that swallows touches, so nothing
    // behind it can be pressed through it; the card sits on top.
    GameObject* shade = CreateObject("OptionsPanel", &canvas);
    auto* dim = shade->AddComponent<Image>();
    dim->rect = kFullScreen;
    dim->color = Color(0, 0, 0, 0.55f);
    shade->AddComponent<Button>()->rect = kFullScreen;
    GameObject* panel = AddPanel(*shade, "OptionsCard", {0, 0, 1000, 760}, Color::Hex(0x37474F));  // opaque: nothing beneath shows through
    AddPartyLabel(*panel, "OptionsTitle", "设置", "Options", {0, 290, 600, 110}, 80);
    // Each face is the switch in that state; pressing it flips the setting.
    o->SoundButtonOn = &AddPartyButton(*panel, "SoundButtonOn", "声音：开", "Sound: on", {-230, 110, 400, 130},
                                       *owner, "OffAllSound")->gameObject();
    // Lies exactly over its "on" twin. Options::Awake picks the face to show from the current
    // setting, and each press swaps them.
    o->SoundButtonOff = &AddPartyButton(*panel, "SoundButtonOff", "声音：关", "Sound: off", {-230, 110, 400, 130},
                                        *owner, "OnAllSound")->gameObject();
    o->VButtonOn = &AddPartyButton(*panel, "VButtonOn", "振动：开", "Vibration: on", {230, 110, 400, 130}, *owner,
                                   "OffVibration")->gameObject();
    o->VButtonOff = &AddPartyButton(*panel, "VButtonOff", "振动：关", "Vibration: off", {230, 110, 400, 130},
                                    *owner, "OnVibration")->gameObject();
    // The last argument reaches Options::BackHome as the name of the scene to load.
    AddPartyButton(*panel, "BackHome", "回到战场", "Back to the battleground", {0, -100, 560, 130}, *owner,
                   "BackHome", "mainmenu");
    AddPartyButton(*panel, "CloseOptionsPanel", "关闭", "Close", {0, -270, 360, 120}, *owner, "CloseOptionsPanel")
        ->isBackButton = true;
    shade->SetActive(false);
    // Options holds the shade, not the card. The card is its child, so one SetActive call shows or
    // hides the card and the touch barrier together.
    o->OptionsPanel = shade;
}

}  // namespace

// Replaces the whole set at once. It must run before BuildMenuScene, as a menu already built does
// not pick up later builders.
void SetTournamentPanelBuilders(TournamentPanelBuilders builders) { gTournamentPanels = builders; }

void BuildMenuScene() {
    BuildMainCamera();
    GameObject* canvas = BuildCanvas();
    AddPanel(*canvas, "Background", kFullScreen, Color::Hex(0x8D6E63));

    // Created before any panel because their buttons take this object as target.
    GameObject* menu = CreateObject("MenuController");
    menu->AddComponent<AudioSource>();
    auto* m = menu->AddComponent<MenuController>();
    m->ButtonSound = {"click"};
    m->ButtonBack = {"click_back"};
    m->LockSound = {"unlock"};

    // These calls fix the places in Cam: 0 grid, 1 player count, 2 run maps, 3 tanks, 4 race, 5
    // tournaments. Reordering them would shift the panels for code that picks one by index.
    BuildGameGrid(*m, *canvas, *menu);
    BuildPlayerCount(*m, *canvas, *menu);
    BuildRunPicker(*m, *canvas, *menu);
    BuildTankPicker(*m, *canvas, *menu);
    BuildRacePicker(*m, *canvas, *menu);
    BuildTournaments(*m, *canvas, *menu);
    BuildBots(*m, *canvas, *menu);
    // Needs the grid to exist already: front() on an empty list is undefined behaviour.
    BuildOptions(*canvas, *m->Cam.front());
    // Counted on every visit to the menu; shown over it when due.
    BuildRatePrompt(*canvas);
}

}  // namespace jv
