// A whole two-team tournament through the headless runner's session, from
// the party menu: soccer, a flag map, soccer; four idle players, except
// that Red's tank is steered to the blue flag and home.

#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <fstream>
#include <string>
#include <vector>

#include "app/session.h"
#include "games/tanks/flag_game_controller.h"
#include "games/tanks/tank_level.h"
#include "platform/engine/game_object.h"
#include "platform/engine/trace.h"
#include "platform/input/input.h"
#include "platform/store/player_prefs.h"
#include "platform/store/settings_store.h"

namespace jv {
namespace {

// Cells of TankFlag1 (column, row): out of Red's alcove, along the top,
// down to the blue flag, and back the same way to the red base.
const std::vector<Vector2> kRoute = {{5.5f, 2.5f}, {22, 2}, {22, 9}, {22, 2}, {9, 2}, {9, 8}};

Vector2 Cell(Vector2 cr) {
    constexpr int kWidth = 32, kHeight = 18;
    return {(cr.x - (kWidth - 1) * 0.5f) * TankLevel::kCell, ((kHeight - 1) * 0.5f - cr.y) * TankLevel::kCell};
}

// Drives Red's one-button tank: hold the button while it faces the next
// point, let go to turn again when it is off course or there.
class Steer {
public:
    void Frame(World& world) {
        auto* match = world.FindObjectOfType<FlagGameController>();
        if (!match || !match->IsStart || match->Ended() || next_ >= kRoute.size()) return;
        GameObject* tank = world.Find("PlayerRed");
        if (!tank || !tank->activeSelf()) return;
        const Vector2 at = tank->transform().position2D();
        const Vector2 to = Cell(kRoute[next_]) - at;
        if (to.magnitude() < 0.3f) {
            ++next_;
            Button(world, false);
            return;
        }
        const Vector3 nose = tank->transform().right();
        const float off = std::fabs(std::remainder(std::atan2(to.y, to.x) - std::atan2(nose.y, nose.x), 6.2831853f));
        if (!held_ && off < 0.04f) Button(world, true);
        else if (held_ && off > 0.35f) Button(world, false);
    }

private:
    void Button(World& world, bool down) {
        if (held_ == down) return;
        held_ = down;
        InputEvent e;
        e.kind = down ? InputEvent::Kind::Press : InputEvent::Kind::Release;
        e.seat = 0;
        world.System<InputSystem>().Queue(e);
    }
    size_t next_ = 0;
    bool held_ = false;
};

TEST(TwoTeamTournamentRun, ThreeMatchesFromTheMenuEndCrownedWithTheTeamsPointsAddedUp) {
    SettingsStore::Scope store;
    RecordingTrace trace;
    const std::string script = ::testing::TempDir() + "two_team_tournament.txt";
    std::ofstream(script) << "0.1 click TournamentButton\n"
                             "0.2 click Player4\n"
                             "0.3 click TournamentVSButton\n"
                             "0.4 click ChoseSoccer\n"
                             "0.5 click ChoseTankFlag1\n"
                             "0.6 click ChoseSoccer\n";
    RunOptions options;
    options.scene = "menu";
    options.seconds = 600;
    options.memoryStore = true;
    options.scriptPath = script;
    Session session;
    std::string error;
    ASSERT_TRUE(session.Prepare(options, error)) << error;
    ASSERT_TRUE(session.Start(error)) << error;

    Steer steer;
    // What each match wrote to the team keys before its scoreboard.
    std::vector<std::string> played;
    int wroteRed = 0, wroteBlue = 0;
    size_t seen = 0;
    while (!session.finished()) {
        steer.Frame(session.world());
        session.Frame();
        for (; seen < trace.events.size(); ++seen) {
            const TraceEvent& e = trace.events[seen];
            if (e.event == "scene") played.push_back(e.Text("name"));
            if (e.event == "pref" && played.size() >= 2 && played.back() != "TournamentSceneVS") {
                if (e.Text("key") == "RedNewCount") wroteRed += static_cast<int>(std::get<long>(*e.Field("value")));
                if (e.Text("key") == "BlueNewCount") wroteBlue += static_cast<int>(std::get<long>(*e.Field("value")));
            }
        }
        if (PlayerPrefs::GetInt("TournamentLevelCount") == 2 && played.back() == "TournamentSceneVS" &&
            session.world().Find("ButtonMenu") && session.world().Find("ButtonMenu")->activeSelf())
            break;
    }
    EXPECT_EQ(played, (std::vector<std::string>{"menu", "Soccer", "TournamentSceneVS", "TankFlag1",
                                                "TournamentSceneVS", "Soccer", "TournamentSceneVS"}));
    EXPECT_GE(wroteRed, 3) << "the flag match, won by Red";
    EXPECT_EQ(PlayerPrefs::GetInt("RedPlayerCount"), wroteRed);
    EXPECT_EQ(PlayerPrefs::GetInt("BluePlayerCount"), wroteBlue);
    // Crowned: the leading team, or both on equal totals.
    auto on = [&](const char* name) {
        GameObject* o = session.world().Find(name);
        return o && o->activeSelf();
    };
    EXPECT_EQ(on("ConfettiRed"), wroteRed >= wroteBlue);
    EXPECT_EQ(on("ConfettiYellow"), wroteRed >= wroteBlue);
    EXPECT_EQ(on("ConfettiBlue"), wroteBlue >= wroteRed);
    EXPECT_EQ(on("ConfettiGreen"), wroteBlue >= wroteRed);
    std::remove(script.c_str());
}

}  // namespace
}  // namespace jv
