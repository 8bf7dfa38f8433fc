/*
 * Follows the unlocking of games by video from the menu to the stored result. A click on a lock
 * overlay sends a numbered video request to the host and remembers the touched button. The host's
 * answer then either stores the game's name or changes nothing. The overlays watch the offer flag
 * and the stored names, so a test plays the host's part by setting the flag before the menu loads
 * and sending the answers itself.
 */
#include "shell/lock_button.h"

#include <gtest/gtest.h>

#include <string>

#include "platform/store/player_prefs.h"
#include "shell/stored_keys.h"
#include "tests/shell/party_fixture.h"

namespace jv {
namespace {

class VideoUnlock : public test::PartyFixture {
protected:
    // A game's button is pressable, and so lockable, only when its scene is
    // in the build: give every grid game one.
    VideoUnlock() {
        StandIns({"Sumo", "Soccer", "SeaBattle", "Ghost", "Bumpercar", "ColorDash", "BoxGame", "Ninja", "ChikkenGame",
                  "BankGame", "BomberGame"});
    }
    void OpenMenu(int videoFlag) {
        // Has to be set before the load, so that the answer given in the next two frames carries
        // this value.
        host.videoFlag = videoFlag;
        Load("menu");
        world.Frames(2);  // the flag's answer lands before the overlays first look
    }
    // Overlays are named after the button they cover: "NinjaGame" has "LockNinjaGame".
    static std::string Lock(const std::string& button) { return "Lock" + button; }
    // Counts every traced write of the key since the trace began, so callers compare the counts
    // before and after a step.
    int PrefWrites(const std::string& key) const {
        int n = 0;
        for (const TraceEvent* e : trace.Of("pref")) n += e->Text("key") == key;
        return n;
    }
};

TEST_F(VideoUnlock, OverlaysShowOnlyWhileVideosAreOfferedAndTheGameIsLocked) {
    OpenMenu(0);
    for (const char* name : keys::kUnlockKeys) EXPECT_FALSE(On(Lock(name))) << name << ": every game is open";

    // A game counts as unlocked once its own name is stored under its key. Only this one is
    // stored, so all the other overlays must show.
    PlayerPrefs::SetString("Tanks", "Tanks");
    OpenMenu(1);
    for (const char* name : keys::kUnlockKeys) {
        SCOPED_TRACE(name);
        ASSERT_NE(Object(Lock(name)), nullptr) << "every unlockable game has its overlay";
        EXPECT_EQ(On(Lock(name)), std::string(name) != "Tanks");
    }
    EXPECT_EQ(Object(Lock("BoxGameButton")), nullptr);
}

TEST_F(VideoUnlock, WatchedVideoUnlocksTheTouchedGame) {
    OpenMenu(1);
    Click(Lock("NinjaGame"));
    ASSERT_EQ(HostCalls("show_Inter_Video_Ad"), 1);
    // Request 3 asks for the touched game; the new-game button sends 11 instead. The number
    // decides what a good answer grants.
    EXPECT_EQ(std::get<int>(host.calls.back().arg), 3);
    ASSERT_TRUE(MenuController::itemToUnlock);
    EXPECT_EQ(MenuController::itemToUnlock->name, "NinjaGame");

    // Skipped: nothing yet, the request stays pending.
    HostSays("GetVideoCallback", "false");
    EXPECT_FALSE(PlayerPrefs::HasKey("NinjaGame"));
    EXPECT_EQ(audio.Count("unlock"), 0);

    // Upper case on purpose: "TRUE" must count as a reward just as "true" does in the next test.
    HostSays("GetVideoCallback", "TRUE");
    EXPECT_EQ(PlayerPrefs::GetString("NinjaGame"), "NinjaGame");
    EXPECT_EQ(audio.Count("unlock"), 1);
    EXPECT_FALSE(MenuController::itemToUnlock);
    // The overlay needs a frame to notice the newly stored name.
    world.Frame();
    EXPECT_FALSE(On(Lock("NinjaGame")));
    EXPECT_TRUE(On(Lock("BankGame")));

    // Unlocks outlive the menu.
    OpenMenu(1);
    EXPECT_FALSE(On(Lock("NinjaGame")));
}

TEST_F(VideoUnlock, RewardStoresOnlyUnlockableNamesAndNeverTwice) {
    struct Case {
        const char* button;
        bool alreadyUnlocked;
        int writes;  // stored writes of the button's key by the reward
    } cases[] = {
        {"Colors", false, 1},
        {"Colors", true, 0},           // a second reward leaves the value alone
        {"BoxGameButton", false, 0},  // not an unlockable game
        {nullptr, false, 0},          // the button went away with its menu
    };
    // The rows share one store, so their order matters: the first one needs "Colors" to be still
    // locked, and it leaves it unlocked.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.button ? c.button : "none");
        OpenMenu(1);
        const std::string key = c.button ? c.button : "";
        if (c.alreadyUnlocked) PlayerPrefs::SetString(key, key);
        // Taken after the setup's own write, so that only writes made by the reward are counted.
        const int before = c.button ? PrefWrites(key) : 0;
        const int sounds = audio.Count("unlock");
        // Set directly instead of by a click, because "BoxGameButton" has no overlay to click.
        MenuController::itemToUnlock = c.button ? Object(c.button) : nullptr;
        // Makes request 3 the pending one, so that the answer on the next line is handled as a
        // game unlock.
        FindMainCameraService()->CallVideo(3);
        HostSays("GetVideoCallback", "true");
        if (c.button) {
            EXPECT_EQ(PrefWrites(key) - before, c.writes);
        }
        EXPECT_EQ(audio.Count("unlock"), sounds + 1) << "the unlock sound plays in every case";
        EXPECT_FALSE(MenuController::itemToUnlock);
    }
}

TEST_F(VideoUnlock, NewGameButtonAsksForItsOwnVideo) {
    OpenMenu(1);
    Click("UnLockNewGame");
    ASSERT_EQ(HostCalls("show_Inter_Video_Ad"), 1);
    EXPECT_EQ(std::get<int>(host.calls.back().arg), 11);
    EXPECT_EQ(Service::pendingVideoRequest, 11);
    // The click may already have played sounds, so the count is taken just before the answer.
    const int sounds = audio.Count("unlock");
    HostSays("GetVideoCallback", "true");
    EXPECT_EQ(audio.Count("unlock"), sounds) << "request 11 grants nothing";
}

}  // namespace
}  // namespace jv
