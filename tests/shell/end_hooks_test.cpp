// The end sequence is the base's: a game's hooks decide what it shows and
// writes, never the order or whether a step runs.

#include <gtest/gtest.h>

#include "shell/match_controller.h"
#include "tests/shell/plain_match_scene.h"
#include "tests/support/scene_fixture.h"

namespace jv {
namespace {

// Keeps the base elimination loop but scores by its own table and adds a
// step: the hooks must be the ones that run when the loop ends the match.
class HookedMatch : public MatchController {
public:
    int extraSteps = 0;
    int reports = 0;
    int reportsToEnd = 1;

protected:
    int PlacePoints(int occupied, int place) const override { return 10 + place; }
    bool OnEndReported() override { return ++reports >= reportsToEnd; }
    void OnGameOver() override { ++extraSteps; }
};

HookedMatch* gMatch = nullptr;

void BuildHookedMatch() { gMatch = test::BuildPlainMatchScene<HookedMatch>(); }

class EndHooks : public test::SceneFixture {
protected:
    EndHooks() {
        world.RegisterScene("HookedMatch", BuildHookedMatch);
        RegisterMatchExits();
        StoreSeats(1, 0, 1);
        Load("HookedMatch");
        world.Frame();
        Seconds(1.3);
    }
    void KnockOut(int seat) {
        GameObject* o = Find(kSeatObjectNames[seat]);
        gMatch->AddName(o->name);
        world.Destroy(o);
        world.Frames(2);
    }
};

TEST_F(EndHooks, TheEliminationLoopEndsThroughTheGamesHooksInTheFixedOrder) {
    KnockOut(2);
    KnockOut(0);
    trace.events.clear();
    KnockOut(3);
    ASSERT_TRUE(gMatch->Ended());
    EXPECT_EQ(gMatch->extraSteps, 1);
    // The game's table for the places, the contract's 3 for the winner.
    EXPECT_EQ(PlayerPrefs::GetInt("GreenNewCount"), 13);
    EXPECT_EQ(PlayerPrefs::GetInt("RedNewCount"), 12);
    EXPECT_EQ(PlayerPrefs::GetInt("YellowNewCount"), 11);
    EXPECT_EQ(PlayerPrefs::GetInt("BlueNewCount"), 3);

    // Panel, banner, points, interstitial: in this order, in one frame.
    std::vector<std::string> steps;
    for (const TraceEvent& e : trace.events) {
        if (e.event == "ui" && (e.Text("object") == "GameOverPanel" || e.Text("object") == "WinBlue"))
            steps.push_back(e.Text("object"));
        if (e.event == "pref" && e.Text("key") == "BlueNewCount") steps.push_back("points");
        if (e.event == "host" && e.Text("method") == "show_Inter_Ad") steps.push_back("interstitial");
    }
    EXPECT_EQ(steps, (std::vector<std::string>{"GameOverPanel", "WinBlue", "points", "interstitial"}));

    gMatch->IGameOver();  // a late report
    EXPECT_EQ(gMatch->extraSteps, 1) << "the end runs once";
    EXPECT_EQ(HostCalls("show_Inter_Ad"), 1);
}

TEST_F(EndHooks, AReportTheGameDoesNotTakeAsTheEndChangesNothing) {
    gMatch->reportsToEnd = 3;
    gMatch->IGameOver();
    gMatch->IGameOver();
    EXPECT_FALSE(gMatch->Ended());
    EXPECT_LT(ShownAt("GameOverPanel"), 0);
    EXPECT_EQ(HostCalls("show_Inter_Ad"), 0);
    gMatch->IGameOver();
    EXPECT_TRUE(gMatch->Ended());
    EXPECT_GE(ShownAt("GameOverPanel"), 0);
}

}  // namespace
}  // namespace jv
