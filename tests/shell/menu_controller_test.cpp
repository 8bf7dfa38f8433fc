/*
 * Drives the party menu by clicking its buttons and checks which panels show, which preferences
 * are stored and which scene gets loaded. Grid games load at once, map games go through a picker,
 * and the tournament path goes through the player count and, for two or three players, the bots
 * question. The choices travel to the next scene as PlayerPrefs keys, so the tests read those keys
 * as well as the screen. The menu also takes one value from outside, the static isOpenMap, which
 * must be set before the scene is loaded.
 */
#include "shell/menu_controller.h"

#include <gtest/gtest.h>

#include <string>

#include "platform/store/player_prefs.h"
#include "shell/options_intro.h"
#include "tests/shell/party_fixture.h"

namespace jv {
namespace {

// Every scene the menu can load, as the players know them.
const char* const kMatchScenes[] = {
    "Sumo",     "Soccer",   "SeaBattle", "Ghost",    "Bumpercar", "ColorDash", "BoxGame",  "Ninja",
    "ChikkenGame", "BankGame", "BomberGame", "SampleScene", "RunMap2", "RunMap3", "RunMap4", "TankMap1",
    "TankMap2", "TankMap3", "TankMap4",  "TankMap5", "TankMap6",  "TankMap7",  "TankMap8", "TankDeathmatch1",
    "TankDeathmatch2", "TankFlag1", "TankFlag2", "TankFlag3", "RaceMap1", "RaceMap2", "RaceMap3", "RaceMap4",
    "RaceMap5", "RaceMap6"};

class PartyMenu : public test::PartyFixture {
protected:
    // Runs after the base constructor has registered the real scenes, so these empty ones replace
    // them and a click can load a match without running any game. A new map that a test loads
    // belongs in kMatchScenes too.
    PartyMenu() {
        for (const char* s : kMatchScenes) world.RegisterScene(s, [] {});
    }
    void OpenMenu() {
        Load("menu");
        world.Frame();
    }
    // The fallback -99 stands for a key that is absent. It keeps "never answered" apart from a
    // stored 0, which for NeedBot is the answer no.
    int Int(const char* key) const { return PlayerPrefs::GetInt(key, -99); }
};

TEST_F(PartyMenu, OpeningTheMenuEndsAnyTournament) {
    // The order of this list matters: it is compared below with the trace of deletions, so a key
    // added to the menu's cleanup must be put at the same position here.
    const char* deleted[] = {"NeedBot",          "PlayerNumers",      "GameMode",         "RedPlayerCount",
                             "BluePlayerCount",  "GreenPlayerCount",  "YellowPlayerCount", "RedNewCount",
                             "BlueNewCount",     "GreenNewCount",     "YellowNewCount",   "IsBigTournament",
                             "TournamentLevelCount", "IsCups"};
    // Gives each key a value first, so the deletions have something to remove.
    for (const char* k : deleted) PlayerPrefs::SetInt(k, 3);
    PlayerPrefs::SetString("Level2name", "Sumo");
    OpenMenu();
    // The trace keeps the deletions in the order they happened. Comparing the whole vector also
    // catches a key deleted twice or one that is not in the list, such as a level name.
    std::vector<std::string> order;
    for (const TraceEvent* e : trace.Of("pref-delete")) order.push_back(e->Text("key"));
    EXPECT_EQ(order, std::vector<std::string>(std::begin(deleted), std::end(deleted)));
    EXPECT_EQ(PlayerPrefs::GetString("Level2name"), "Sumo") << "starters overwrite the level names";
    EXPECT_TRUE(Shown("GameGrid"));
    EXPECT_FALSE(Shown("PlayerCountPanel"));
    EXPECT_EQ(world.targetFrameRate, 60);
}

TEST_F(PartyMenu, GridButtonStartsItsGameAsAOnePlayerMatch) {
    struct Case {
        const char* button;  // the object the player touches
        const char* scene;
    } cases[] = {
        {"PushBady", "Sumo"},        {"FootBall", "Soccer"},     {"SeaBattle", "SeaBattle"},
        {"Mora", "Ghost"},           {"TanBall", "Bumpercar"},   {"Colors", "ColorDash"},
        {"BoxGameButton", "BoxGame"}, {"NinjaGame", "Ninja"},    {"ChickenGame", "ChikkenGame"},
        {"BankGame", "BankGame"},    {"BombGame", "BomberGame"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.button);
        OpenMenu();
        // A missing button is reported inside Click, but the ASSERT there returns only from Click,
        // so the checks below still run and may fail as well.
        Click(c.button);
        EXPECT_EQ(Scene(), c.scene);
        EXPECT_EQ(Int("PlayerNumers"), 1);
        EXPECT_EQ(Int("NeedBot"), -99) << "one player always plays bots: no question";
    }
}

TEST_F(PartyMenu, MapGamesOpenTheirPickerAndEveryMapButtonLoadsItsScene) {
    struct Case {
        const char* gridButton;
        const char* picker;
        const char* modeButton;  // the mode whose maps are shown, or null
        std::vector<std::pair<const char*, const char*>> maps;
    } cases[] = {
        {"RunAnte", "RunMapPanel", nullptr,
         {{"RunMap1", "SampleScene"}, {"RunMap2", "RunMap2"}, {"RunMap3", "RunMap3"}, {"RunMap4", "RunMap4"}}},
        {"Tanks", "TankPanel", "GameMode1Tank",
         {{"TankButton1", "TankMap1"}, {"TankButton2", "TankMap2"}, {"TankButton3", "TankMap3"},
          {"TankButton4", "TankMap4"}, {"TankButton5", "TankMap5"}, {"TankButton6", "TankMap6"},
          {"TankButton7", "TankMap7"}, {"TankButton8", "TankMap8"}}},
        {"Tanks", "TankPanel", "GameMode2Tank",
         {{"TankButtonDeath1", "TankDeathmatch1"}, {"TankButtonDeath2", "TankDeathmatch2"}}},
        {"Tanks", "TankPanel", "GameMode3Tank",
         {{"TankButtonFlag1", "TankFlag1"}, {"TankButtonFlag2", "TankFlag2"}, {"TankButtonFlag3", "TankFlag3"}}},
        {"RacingCar", "RacePanel", nullptr,
         {{"RaceButton1", "RaceMap1"}, {"RaceButton2", "RaceMap2"}, {"RaceButton3", "RaceMap3"},
          {"RaceButton4", "RaceMap4"}, {"RaceButton5", "RaceMap5"}, {"RaceButton6", "RaceMap6"}}},
    };
    for (const Case& c : cases) {
        // The menu is opened again for each map, because the click on the map button before has
        // left the menu for a match scene.
        for (auto [button, scene] : c.maps) {
            SCOPED_TRACE(button);
            OpenMenu();
            Click(c.gridButton);
            EXPECT_FALSE(Shown("GameGrid"));
            EXPECT_TRUE(Shown(c.picker));
            // One player is stored as soon as the picker opens, before a map is chosen.
            EXPECT_EQ(Int("PlayerNumers"), 1);
            if (c.modeButton) Click(c.modeButton);
            Click(button);
            EXPECT_EQ(Scene(), scene);
        }
    }
}

TEST_F(PartyMenu, TankModesShowTheirMapsAndHighlightTheirButton) {
    struct Case {
        const char* mode;
        const char* maps;
        int highlighted;
    } cases[] = {
        {"GameMode2Tank", "TankMapsDeath", 2},
        {"GameMode3Tank", "TankMapsFlag", 3},
        {"GameMode1Tank", "TankMapsClassic", 1},
    };
    // The menu is opened once for all three modes, so each click must also hide the maps and the
    // highlight of the mode before it.
    OpenMenu();
    Click("Tanks");
    for (const Case& c : cases) {
        SCOPED_TRACE(c.mode);
        Click(c.mode);
        for (const char* maps : {"TankMapsClassic", "TankMapsFlag", "TankMapsDeath"})
            EXPECT_EQ(Shown(maps), std::string(maps) == c.maps) << maps;
        // Each mode button has a Yes and a No face, and exactly one of the two shows. For mode 2
        // that is Yes2 with No1 and No3.
        for (int i = 1; i <= 3; ++i) {
            EXPECT_EQ(Shown("GameModeTankYes" + std::to_string(i)), i == c.highlighted);
            EXPECT_EQ(Shown("GameModeTankNo" + std::to_string(i)), i != c.highlighted);
        }
    }
    EXPECT_EQ(Int("GameMode"), -99) << "tank modes write no key";
}

TEST_F(PartyMenu, RaceModeIsStoredAndResetWhenGoingBackToThePlayerCount) {
    OpenMenu();
    Click("RacingCar");
    Click("GameMode2Race");
    // The stored mode counts from 0 while the button names count from 1, so GameMode2Race stores
    // 1.
    EXPECT_EQ(Int("GameMode"), 1);
    EXPECT_TRUE(Shown("GameModeRaceYes2"));
    EXPECT_FALSE(Shown("GameModeRaceYes1"));

    Click("BackToPlayers");
    // Going back writes 0 to both keys instead of deleting them; a deleted key would read -99
    // here.
    EXPECT_EQ(Int("GameMode"), 0);
    EXPECT_EQ(Int("NeedBot"), 0);
    // On reads the face's own flag. The picker is closed by now, so Shown would depend on its
    // parents and could not tell which face is selected.
    EXPECT_TRUE(On("GameModeRaceYes1")) << "the picker shows the lap race again";
    EXPECT_FALSE(On("GameModeRaceYes2"));
    EXPECT_TRUE(Shown("PlayerCountPanel"));
    EXPECT_FALSE(Shown("RacePanel"));
    // Two players with bots, back to the picker.
    Click("Player2");
    EXPECT_TRUE(Shown("BotsCam"));
    Click("NeedBotYes");
    // The answer leads back to the race picker the player came from, not to the tournament panel
    // that the same question opens on the tournament path.
    EXPECT_TRUE(Shown("RacePanel"));
    EXPECT_EQ(Int("PlayerNumers"), 2);
    EXPECT_EQ(Int("NeedBot"), 1);
    Click("GameMode2Race");
    Click("RaceButton3");
    EXPECT_EQ(Scene(), "RaceMap3");
    EXPECT_EQ(Int("GameMode"), 1);
}

TEST_F(PartyMenu, PlayerCountLeadsToTheTournamentPanel) {
    struct Case {
        const char* count;
        const char* bots;  // answer to the bots question, or null when none is asked
        int players, needBot;
        bool vsLive;
    } cases[] = {
        {"Player1", nullptr, 1, -99, false},
        {"Player2", "NeedBotYes", 2, 1, false},
        {"Player2", "NeedBotNo", 2, 0, false},
        {"Player3", "NeedBotNo", 3, 0, false},
        {"Player4", nullptr, 4, -99, true},
    };
    // Opening the menu deletes NeedBot, so the counts that ask no question, one and four, must
    // leave it absent even after a case that stored 1 or 0.
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.count) + " " + (c.bots ? c.bots : ""));
        OpenMenu();
        Click("TournamentButton");
        EXPECT_TRUE(Shown("PlayerCountPanel"));
        Click(c.count);
        EXPECT_EQ(Shown("BotsCam"), c.bots != nullptr);
        if (c.bots) Click(c.bots);
        EXPECT_TRUE(Shown("TournamentPanel"));
        EXPECT_EQ(Int("PlayerNumers"), c.players);
        EXPECT_EQ(Int("NeedBot"), c.needBot);
        // The two objects are alternatives: the live two-team entry shows only with four players,
        // and the black one stands in its place otherwise.
        EXPECT_EQ(Shown("TournamentVSButton"), c.vsLive);
        EXPECT_EQ(Shown("VSblackButton"), !c.vsLive);
    }
}

TEST_F(PartyMenu, FewerPlayersChosenAfterFourHideTheTwoTeamEntryAgain) {
    OpenMenu();
    Click("TournamentButton");
    Click("Player4");
    EXPECT_TRUE(Shown("TournamentVSButton"));
    for (const char* fewer : {"Player1", "Player2"}) {
        SCOPED_TRACE(fewer);
        Click("BackToPlayers");
        Click(fewer);
        // Player1 goes straight to the tournament panel while Player2 asks about bots first, so
        // the answer is clicked only when the question is up.
        if (Shown("BotsCam")) Click("NeedBotNo");
        EXPECT_TRUE(Shown("TournamentPanel"));
        EXPECT_FALSE(Shown("TournamentVSButton"));
        EXPECT_TRUE(Shown("VSblackButton"));
        // Returns to four players so the next smaller count again starts from a live two-team
        // entry.
        Click("BackToPlayers");
        Click("Player4");
    }
}

TEST_F(PartyMenu, TournamentPanelsOpenAndCloseFromThePanel) {
    OpenMenu();
    Click("TournamentButton");
    // Four players are needed here, since the two-team entry clicked further down is not live with
    // fewer.
    Click("Player4");
    Click("TournamentBigButton");
    EXPECT_TRUE(Shown("BigTournamentCamera"));
    EXPECT_FALSE(Shown("TournamentPanel"));
    Click("BackToTournaments");
    EXPECT_TRUE(Shown("TournamentPanel"));
    EXPECT_FALSE(Shown("BigTournamentCamera"));
    Click("TournamentVSButton");
    EXPECT_TRUE(Shown("VSTournamentCamera"));
    Click("BackToTournamentsVS");
    EXPECT_TRUE(Shown("TournamentPanel"));
    EXPECT_FALSE(Shown("VSTournamentCamera"));

    // Back down to the grid: the bots answer is forgotten.
    Click("BackToPlayers");
    Click("BackToMainMenu");
    EXPECT_TRUE(Shown("GameGrid"));
    EXPECT_FALSE(Shown("PlayerCountPanel"));
    EXPECT_EQ(Int("NeedBot"), 0);
}

TEST_F(PartyMenu, ReturningFromAMapGameReopensItsPicker) {
    struct Case {
        int isOpenMap;
        const char* picker;
    } cases[] = {{2, "RunMapPanel"}, {3, "TankPanel"}, {4, "RacePanel"}, {0, "GameGrid"}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.picker);
        // Set before the load because the menu reads it while opening. 0 means the plain grid, and
        // 2, 3 and 4 each name a picker.
        MenuController::isOpenMap = c.isOpenMap;
        OpenMenu();
        EXPECT_TRUE(Shown(c.picker));
        EXPECT_EQ(Shown("GameGrid"), c.isOpenMap == 0);
        if (c.isOpenMap) {
            // A reopened picker has one player stored, just as when its grid button is touched.
            EXPECT_EQ(Int("PlayerNumers"), 1);
        }
        // The request is used up by one opening. If it stayed set, the next visit to the menu
        // would land in the picker again.
        EXPECT_EQ(MenuController::isOpenMap, 0);
    }
}

TEST_F(PartyMenu, ButtonsSoundAndGiveSelectionFeedbackOnlyWhileVibrationIsOn) {
    OpenMenu();
    OptionsIntro* options = OptionsIntro::Instance.get();
    ASSERT_NE(options, nullptr);
    // Counts are compared with a starting value, so feedback given before this point does not
    // matter.
    const int before = options->selectionCount;
    Click("TournamentButton");
    EXPECT_EQ(options->selectionCount, before + 1);
    EXPECT_GE(audio.Count("click"), 1);
    Click("Player2");
    Click("NeedBotNo");
    Click("TournamentBigButton");
    Click("BackToTournaments");
    EXPECT_GE(audio.Count("click_back"), 1);

    // The switch is inverted: 1 means vibration is off and 0 means it is on.
    options->VibrationCheck = 1;
    const int off = options->selectionCount;
    Click("BackToPlayers");
    Click("BackToMainMenu");
    EXPECT_EQ(options->selectionCount, off);
    options->VibrationCheck = 0;
}

}  // namespace
}  // namespace jv
