// No screen of the party menu or the front menu is a dead end: every panel
// goes back (by its button and by Esc), a greyed game answers a touch, and
// the front menu asks before the game quits.

#include <gtest/gtest.h>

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
    OpenMenu();
    // Whichever game is still unbuilt: its button is greyed behind a touch area.
    GameObject* soon = nullptr;
    for (auto& o : world.objects())
        if (o->name.rfind("ComingSoon", 0) == 0 && o->activeInHierarchy()) {
            soon = o.get();
            break;
        }
    if (!soon) GTEST_SKIP() << "every game of the grid is built";
    GameObject* game = soon->transform().parent() ? &soon->transform().parent()->gameObject() : nullptr;
    ASSERT_NE(game, nullptr);
    ASSERT_FALSE(game->GetComponent<Button>()->interactable);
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
