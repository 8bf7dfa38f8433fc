// No screen of the party menu or the front menu is a dead end: every panel
// goes back (by its button and by Esc), a greyed game answers a touch, and
// the front menu asks before the game quits.

#include <gtest/gtest.h>

#include <span>
#include <string>
#include <vector>

#include "shell/game_catalogue.h"
#include "tests/shell/party_fixture.h"

namespace jv {
namespace {

class MenuWaysBack : public test::PartyFixture {
protected:
    void Esc() {
        input().Queue({InputEvent::Kind::KeyDown, 0, {}, "Escape"});
        input().Queue({InputEvent::Kind::KeyUp, 0, {}, "Escape"});
        world.Frame();
    }
    void Frames(int n) {
        for (int i = 0; i < n; ++i) world.Frame();
    }
    void OpenMenu() {
        Load("menu");
        world.Frame();
    }
};

TEST_F(MenuWaysBack, TheBotsQuestionGoesBackToThePlayerCountByButtonAndByEsc) {
    OpenMenu();
    Click("TournamentButton");
    Click("Player2");
    ASSERT_TRUE(Shown("BotsCam"));
    Click("BackToPlayerCount");
    EXPECT_FALSE(Shown("BotsCam"));
    EXPECT_TRUE(Shown("PlayerCountPanel"));
    EXPECT_EQ(PlayerPrefs::GetInt("NeedBot"), 0);

    Click("Player3");
    ASSERT_TRUE(Shown("BotsCam"));
    Esc();
    EXPECT_FALSE(Shown("BotsCam"));
    EXPECT_TRUE(Shown("PlayerCountPanel"));
    Esc();  // and on to the game grid
    EXPECT_TRUE(Shown("GameGrid"));
}

TEST_F(MenuWaysBack, EscOnTheGridGoesToTheFrontMenuButClosesTheOptionsFirst) {
    StandIns({"mainmenu"});
    OpenMenu();
    Click("OpenOption");
    ASSERT_TRUE(Shown("OptionsPanel"));
    Esc();
    EXPECT_FALSE(Shown("OptionsPanel"));
    EXPECT_EQ(world.activeScene().name, "menu");
    Esc();
    world.Frame();
    EXPECT_EQ(world.activeScene().name, "mainmenu");
}

TEST_F(MenuWaysBack, AGreyedGameSaysItIsComingInsteadOfDoingNothing) {
    // Every game is built today; a catalogue with the ninja not yet built
    // stands for the next game that is on the grid before it plays.
    const std::span<const CatalogueRow> real = GameCatalogue();
    std::vector<CatalogueRow> rows(real.begin(), real.end());
    // The catalogue only points at its rows: put the real ones back however the test ends.
    struct Restore {
        std::span<const CatalogueRow> rows;
        ~Restore() { SetGameCatalogue(rows); }
    } restore{real};
    for (CatalogueRow& r : rows)
        if (std::string(r.scene) == "Ninja") {
            r.build = nullptr;
            r.built = false;
        }
    SetGameCatalogue(rows);
    OpenMenu();
    GameObject* soon = Object("ComingSoonNinjaGame");
    ASSERT_NE(soon, nullptr);
    ASSERT_FALSE(Object("NinjaGame")->GetComponent<Button>()->interactable);
    const int before = HostCalls("showToast");
    Click(soon->name);
    EXPECT_EQ(HostCalls("showToast"), before + 1);
    EXPECT_EQ(world.activeScene().name, "menu");
}

TEST_F(MenuWaysBack, TheFrontMenuAsksBeforeQuitting) {
    Load("mainmenu");
    world.Frame();
    Esc();
    EXPECT_TRUE(Shown("QuitPanel"));
    EXPECT_EQ(HostCalls("gameExit"), 0);
    Esc();  // Esc in the question cancels it
    EXPECT_FALSE(Shown("QuitPanel"));
    EXPECT_EQ(HostCalls("gameExit"), 0);

    Click("QuitButton");
    Click("ConfirmQuit");
    EXPECT_EQ(HostCalls("gameExit"), 1);
}

TEST_F(MenuWaysBack, BackFromADeathmatchThePickerIsStillOnDeathmatch) {
    OpenMenu();
    Click("TankGameButton");
    Click("GameMode2Tank");
    Click("TankButtonDeath1");
    Frames(2);
    ASSERT_EQ(world.activeScene().name, "TankDeathmatch1");
    MenuController::isOpenMap = 3;  // what the match's main-menu button sets
    OpenMenu();
    EXPECT_TRUE(Shown("TankPanel"));
    EXPECT_TRUE(Shown("TankMapsDeath"));
    EXPECT_FALSE(Shown("TankMapsClassic"));
    EXPECT_TRUE(Shown("GameModeTankYes2"));
}

}  // namespace
}  // namespace jv
