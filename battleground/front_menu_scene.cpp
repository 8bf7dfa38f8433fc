/*
 * Builds the front menu by adding the battleground's panels to the shell's menu. One BattleMenu
 * object receives the button operations, and the builder hands it the labels, rows and buttons
 * that it later fills. The panels are siblings under one parent, with Home alone active at first,
 * and BattleMenu::OpenPanel switches between them by name. Some objects are found by name at run
 * time, so their names are part of the wiring and not just labels.
 */
#include "battleground/battle_menu.h"
#include "battleground/battle_scenes.h"
#include "battleground/net_session.h"
#include "battleground/random_name.h"
#include "platform/audio/audio.h"
#include "shell/contrast.h"
#include "shell/match_scene.h"
#include "shell/party_ui.h"
#include "shell/service.h"
#include "shell/shell_scenes.h"

namespace jv {

namespace {

// All panels share one rectangle because only one is open at a time. The name is what OpenPanel
// compares, so it must match the argument of the buttons leading here.
GameObject* MenuPanel(GameObject& parent, const std::string& name, bool active, float alpha = 0.92f) {
    return AddPanel(parent, name, {0, -40, 1500, 760}, Color::Hex(0x37474F, alpha), active);
}

// A button whose label is its first child text, so its text can be rewritten.
Button* NamedButton(GameObject& parent, const std::string& name, const std::string& text, UIRect rect, GameObject& target,
                    const std::string& op) {
    // The button's own caption stays empty, so the label added below is the only text on its face.
    Button* b = AddButton(parent, name, "", rect, target, op);
    // The name changes at run time, so the caption is its own label, in the
    // ink that reads on the button's face.
    AddLabel(b->gameObject(), name + "Text", text, {0, 0, rect.w, rect.h}, 44, InkFor(b->color));
    return b;
}

}  // namespace

void BuildFrontMenuScene() {
    // The shell's menu: background, title and the more-games buttons.
    BuildMainMenuScene();
    // Connects the video reward to the presets: Choose asks the Service for the video, and this
    // function unlocks the stored preset.
    Service::rewardPreset = &CharacterPreset::RewardPreset;
    // Looked up after the shell's menu is built, since nothing here creates a canvas and the
    // panels need it as their parent.
    GameObject* canvas = Find("Canvas");
    // ChangeName draws from this object, and without it the name button does nothing.
    CreateObject("RandomName")->AddComponent<RandomName>();
    // CharacterPreset::Choose finds this object by name to play the button sound.
    CreateObject("BtnAudio")->AddComponent<AudioSource>();
    GameObject* menuObj = CreateObject("BattleMenu");
    auto* menu = menuObj->AddComponent<BattleMenu>();
    // Holds panels only: OpenPanel switches every direct child, so anything else placed here would
    // be hidden too.
    GameObject* panels = CreateObject("Panels", canvas);
    menu->Panels = panels;

    GameObject* home = MenuPanel(*panels, "Home", true, 0);  // clear: the more-games buttons show through
    // Starts empty; BattleMenu::Update copies the player name into it.
    menu->NameLabel = AddLabel(*home, "PlayerNameLabel", "", {0, 300, 800, 80}, 56, Color::Hex(0xFFD54F));
    auto* totals = home->AddComponent<updateKills>();
    totals->Wins = AddLabel(*home, "Wins", "", {-300, 210, 500, 70}, 48);
    totals->kills = AddLabel(*home, "kills", "", {300, 210, 500, 70}, 48);
    AddPartyButton(*home, "StartSinglePlayer", "单人游戏", "Single game", {0, 110, 520, 120}, *menuObj, "StartSinglePlayer");
    AddPartyButton(*home, "HostOnline", "在线创建", "Host online", {-380, -20, 340, 100}, *menuObj, "HostOnline");
    AddPartyButton(*home, "HostLan", "局域网创建", "Host on the local network", {0, -20, 340, 100}, *menuObj, "HostLan");
    AddPartyButton(*home, "FindInternetGame", "加入游戏", "Join", {380, -20, 340, 100}, *menuObj, "FindInternetGame");
    // BattleMenu looks this exact name up to write the player name into the button's label, which
    // is why the caption is empty here.
    NamedButton(*home, "Button(Name)", "", {-250, -330, 380, 100}, *menuObj, "ChangeName");
    // The OpenPanel operation takes the panel's name from the button's argument.
    AddPartyButton(*home, "NewCharacterButton", "角色", "Characters", {230, -330, 380, 100}, *menuObj, "OpenPanel")->argument = "NewCharacter";

    GameObject* count = MenuPanel(*panels, "SelectPlayerNum", false);
    AddPartyLabel(*count, "SelectPlayerNumTitle", "选择人数", "Players", {0, 280, 800, 90}, 64);
    // The label counts everyone and n only the bots, so n is one less: "20人" goes with 19.
    const struct { const char* label; const char* n; } kCounts[] = {
        {"2人", "1"}, {"10人", "9"}, {"20人", "19"}, {"50人", "49"}, {"100人", "99"}};
    for (int i = 0; i < 5; ++i) {
        // Dropping the last three bytes removes the single character 人 in UTF-8, so "10人" becomes
        // "10 players". A label ending in anything else would need a different cut. The buttons
        // stand 280 apart, from -560 to 560, each 240 wide.
        Button* b = AddPartyButton(*count, std::string("PlayerNum") + kCounts[i].n, kCounts[i].label,
                                   std::string(kCounts[i].label).substr(0, std::string(kCounts[i].label).size() - 3) + " players",
                                   {-560.0f + 280.0f * i, 60, 240, 140}, *menuObj, "SetPlayerNumber");
        b->argument = kCounts[i].n;
    }
    // SetPlayerNumber writes the chosen bot count here and reads it back as the number to play.
    menu->BotNumberField = AddLabel(*count, "BotNumberField", "1", {0, -120, 300, 80}, 48);
    AddPartyButton(*count, "BackHome", "返回", "Back", {0, -270, 300, 110}, *menuObj, "OpenPanel")->argument = "Home";

    GameObject* create = MenuPanel(*panels, "NewCharacter", false);
    AddPartyLabel(*create, "NewCharacterTitle", "选择角色", "Choose a character", {0, 280, 800, 90}, 64);
    NamedButton(*create, "Button(Name1)", "", {0, 170, 420, 100}, *menuObj, "ChangeName");
    for (int i = 0; i < 5; ++i) {
        Button* b = AddPartyButton(*create, "Preset" + std::to_string(i), "角色" + std::to_string(i + 1),
                                   "Character " + std::to_string(i + 1), {-560.0f + 280.0f * i, -10, 240, 200}, *menuObj, "");
        auto* preset = b->gameObject().AddComponent<CharacterPreset>();
        // The index also forms the preset's unlock key, so reordering presets would move stored
        // unlocks to other characters.
        preset->index = i;
        // Makes a pick return to Home instead of opening this panel again.
        preset->changeCharacter = true;
        // The button's target is its own object, which exists only after the button is made, so
        // the menu given above is replaced here.
        b->target = &b->gameObject();
        b->operation = "Choose";
        // This bar and the video mark start hidden; CharacterPreset::Update decides each frame
        // whether they show.
        preset->SelectionMark = AddPanel(b->gameObject(), "Selected" + std::to_string(i), {0, -120, 200, 16},
                                         Color::Hex(0xFFD54F), false);
        GameObject* video = AddPanel(b->gameObject(), "VideoMark" + std::to_string(i), {80, 70, 60, 50},
                                     Color::Hex(0xE53935), false);
        AddLabel(*video, "VideoMarkText" + std::to_string(i), ">", {0, 0, 60, 50}, 36);
        preset->VideoMark = video;
    }
    AddPartyButton(*create, "BackHomeFromCharacter", "返回", "Back", {0, -270, 300, 110}, *menuObj, "OpenPanel")->argument = "Home";

    // Games found on the local network or listed by the lobby: a button each.
    GameObject* find = MenuPanel(*panels, "FindGame", false);
    AddPartyLabel(*find, "FindGameTitle", "加入游戏", "Join a game", {0, 280, 800, 90}, 64);
    menu->FindStatus = AddLabel(*find, "FindGameText", "", {0, 190, 1000, 70}, 44, Color::Hex(0xB0BEC5));
    for (int i = 0; i < 5; ++i) {
        Button* row = NamedButton(*find, "FoundGame" + std::to_string(i), "", {0, 100.0f - 95.0f * i, 1000, 80}, *menuObj,
                                  "Connect");
        // The argument is the index Connect receives, so the rows must be pushed to GameRows in
        // the same order.
        row->argument = std::to_string(i);
        // Hidden until ShowFound has a game for this row.
        row->gameObject().SetActive(false);
        menu->GameRows.push_back(row);
    }
    AddPartyButton(*find, "StopFinding", "停止", "Stop", {0, -330, 300, 100}, *menuObj, "StopFinding");

    // The lobby: who has joined and who is ready; the host starts when all are.
    GameObject* lobby = MenuPanel(*panels, "Lobby", false);
    AddPartyLabel(*lobby, "LobbyTitle", "房间", "Lobby", {0, 290, 800, 80}, 60);
    menu->LobbyStatus = AddLabel(*lobby, "LobbyStatus", "", {0, 215, 1100, 60}, 40, Color::Hex(0xB0BEC5));
    AddPanel(*lobby, "LobbyList", {0, -10, 1000, 390}, Color::Hex(0x263238, 0.9f));
    // One row for each player who can join, plus one for the host.
    for (int i = 0; i < NetSession::kMaxJoined + 1; ++i) {
        float y = 160.0f - 48.0f * i;
        Text* name = AddLabel(*lobby, "LobbyName" + std::to_string(i), "", {-120, y, 700, 46}, 38);
        name->align = Text::Align::Left;
        menu->LobbyNames.push_back(name);
        // Each pass adds one name and one ready label, which keeps the two lists equal in length
        // as ShowLobby requires.
        menu->LobbyReady.push_back(AddLabel(*lobby, "LobbyReady" + std::to_string(i), "", {360, y, 200, 46}, 38));
    }
    Button* ready = NamedButton(*lobby, "ToggleReady", "", {-380, -310, 320, 100}, *menuObj, "ToggleReady");
    // Takes child 0 as the label, so nothing may be added to this button ahead of it.
    menu->ReadyText = ready->gameObject().transform().GetChild(0)->gameObject().GetComponent<Text>();
    // ShowLobby hides this button from joined players and enables it when the match can start.
    menu->StartButton = AddPartyButton(*lobby, "StartMatch", "开始", "Start", {0, -310, 320, 100}, *menuObj, "StartMatch");
    AddPartyButton(*lobby, "LeaveLobby", "离开", "Leave", {380, -310, 320, 100}, *menuObj, "LeaveLobby");
}

}  // namespace jv
