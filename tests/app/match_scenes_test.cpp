// Every match scene of the catalogue, played the way a tournament plays it:
// one idle human and three bots in cups mode. A new game joins by its
// catalogue row.

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "app/scene_list.h"
#include "games/game_catalogue.h"
#include "platform/audio/audio.h"
#include "platform/physics2d/physics2d.h"
#include "shell/match_controller.h"
#include "shell/seats.h"
#include "tests/support/scene_fixture.h"

namespace jv {
namespace {

constexpr double kBoundSeconds = 240;  // every match ends well before
constexpr int kUnwritten = 7;          // a key value no match writes

std::vector<std::string> MatchScenes() {
    std::vector<std::string> out;
    for (const CatalogueRow& r : GamesCatalogue())
        if (r.built) out.emplace_back(r.scene);
    return out;
}

class EveryMatchScene : public test::SceneFixture, public ::testing::WithParamInterface<std::string> {
protected:
    EveryMatchScene() {
        Audio::SetBackend(&audio);
        RegisterGameScenes(world);
    }
    ~EveryMatchScene() override { Audio::SetBackend(nullptr); }

    // The race waits in cups mode for every car to finish, an idle one too:
    // once the bots are home, the human's car is taken round its laps.
    void CarryIdleRaceCar() {
        const CatalogueRow* row = FindCatalogueRow(GetParam());
        if (!row || row->kind != SceneKind::RaceMap) return;
        GameObject* car = Find(kSeatObjectNames[0]);
        if (!car) return;
        for (int lap = 0; lap < 3; ++lap)
            for (const char* area : {"Track1", "Track2", "Track3", "Finish"})
                if (GameObject* a = Find(area))
                    for (Component* c : car->GetComponents<Component>()) c->OnTriggerEnter2D(*a->GetComponent<Collider2D>());
    }
    // Capture the flag ends only with a goal: the idle human's tank is
    // carried over the enemy flag and home.
    void CarryIdleFlagTank() {
        const CatalogueRow* row = FindCatalogueRow(GetParam());
        if (!row || row->kind != SceneKind::TankFlag) return;
        GameObject* tank = Find(kSeatObjectNames[0]);
        if (!tank) return;
        for (const char* area : {"BlueFlag", "RedBase"})
            if (GameObject* a = Find(area))
                for (Component* c : tank->GetComponents<Component>()) c->OnTriggerEnter2D(*a->GetComponent<Collider2D>());
    }
    bool TwoTeams() const {
        const CatalogueRow* row = FindCatalogueRow(GetParam());
        return row && row->seating == Seating::TwoTeam;
    }
    // Three against three in capture the flag, the one person against the
    // lone bot in soccer; four seats everywhere else.
    int ExpectedTanksOrSeats() const {
        const CatalogueRow* row = FindCatalogueRow(GetParam());
        if (row && row->kind == SceneKind::TankFlag) return 6;
        return GetParam() == "Soccer" ? 2 : 4;
    }
    // The interstitials of one match: one, or one per car home in a race.
    int ExpectedInterstitials() const {
        const CatalogueRow* row = FindCatalogueRow(GetParam());
        return row && row->kind == SceneKind::RaceMap ? 4 : 1;
    }

    RecordingAudio audio;
};

TEST_P(EveryMatchScene, PlaysToItsEndAndHandsOverAsTheContractSays) {
    StoreSeats(1, 0, 1);
    for (int k = 0; k < 4; ++k) PlayerPrefs::SetInt(NewCountKey(k), kUnwritten);
    Load(GetParam());
    world.Frame();
    MatchController* match = world.FindObjectOfType<MatchController>();
    ASSERT_TRUE(match) << "a match scene has its controller";
    EXPECT_EQ(match->OccupiedSeats(), ExpectedTanksOrSeats());

    bool carried = false;
    while (!match->Ended() && world.time() < kBoundSeconds) {
        world.Frame();
        if (!carried && world.time() > 150) {
            CarryIdleRaceCar();
            CarryIdleFlagTank();
            carried = true;
        }
    }
    ASSERT_TRUE(match->Ended()) << "no end within " << kBoundSeconds << " s";
    const double over = world.time();
    EXPECT_EQ(HostCalls("show_Inter_Ad"), ExpectedInterstitials());

    std::vector<int> points;
    for (int k = 0; k < 4; ++k) points.push_back(PlayerPrefs::GetInt(NewCountKey(k)));
    if (!match->PlaysForTournament()) {
        EXPECT_EQ(points, std::vector<int>(4, kUnwritten)) << "a match outside the tournament writes nothing";
        Seconds(2.1);
        EXPECT_GE(ShownAt("GameOverButtons"), 0);
        return;
    }
    // Every seat written: the four places, or after a tie the zeros and
    // the earlier places; two teams write their two keys.
    std::vector<int> sorted = points;
    std::sort(sorted.begin(), sorted.end());
    if (TwoTeams()) {
        // The winning team 3, the other 0; a draw writes nothing.
        EXPECT_EQ(points[2], kUnwritten);
        EXPECT_EQ(points[3], kUnwritten);
        const bool drawn = points[0] == kUnwritten && points[1] == kUnwritten;
        EXPECT_TRUE(drawn || points[0] + points[1] == 3) << points[0] << " " << points[1];
    } else if (ShownAt("GameOverTie") >= 0) {
        for (int p : points) EXPECT_TRUE(p >= 0 && p <= 2) << p;
    } else {
        int winners = 0;
        for (int k = 0; k < 4; ++k) {
            if (ShownAt(std::string("Win") + kSeatKeyPrefixes[k]) >= 0) {
                EXPECT_EQ(points[k], 3) << "the winner";
                ++winners;
            }
        }
        // Seats sharing the top score all win; the others keep their places,
        // seats tied below the top sharing the best place they hold together
        // (5, 3, 3, 0 gives 3, 2, 2, 0).
        EXPECT_EQ(std::count(points.begin(), points.end(), 3), std::max(winners, 1));
        for (size_t i = 0; i + static_cast<size_t>(std::max(winners, 1)) < sorted.size(); ++i) {
            EXPECT_TRUE(sorted[i] == static_cast<int>(i) || (i > 0 && sorted[i] == sorted[i - 1]) ||
                        (i + 1 < sorted.size() && sorted[i] == sorted[i + 1]))
                << "place points " << sorted[0] << sorted[1] << sorted[2] << sorted[3];
        }
    }

    world.RunSeconds(3.2);
    double loaded = -1;
    for (const TraceEvent* e : trace.Of("scene"))
        if (e->Text("name") == ScoreboardSceneFor(GetParam())) loaded = e->t;
    ASSERT_GE(loaded, 0) << "the scoreboard";
    EXPECT_NEAR(loaded - over, 3.0, 1.0 / 60 + 1e-9);
    EXPECT_LT(ShownAt("GameOverButtons"), 0);
}

INSTANTIATE_TEST_SUITE_P(Catalogue, EveryMatchScene, ::testing::ValuesIn(MatchScenes()),
                         [](const ::testing::TestParamInfo<std::string>& info) { return info.param; });

std::vector<std::string> FourSeatScenes() {
    std::vector<std::string> out;
    for (const CatalogueRow& r : GamesCatalogue())
        if (r.built && r.seating == Seating::FourSeat) out.emplace_back(r.scene);
    return out;
}

using BotsOnlyMatch = EveryMatchScene;

// Red has no separate bot object, so in a bots-only run its own piece must
// play: over a few seeds it wins some, where an idle Red wins none.
TEST_P(BotsOnlyMatch, RedsOwnPiecePlaysAndWinsSome) {
    struct BotsOnlyOn {
        BotsOnlyOn() { SetBotsOnly(true); }
        ~BotsOnlyOn() { SetBotsOnly(false); }
    } on;
    int redWins = 0;
    for (std::uint64_t seed = 1; seed <= 30; ++seed) {
        world.random().Seed(seed);
        StoreSeats(1, 1, 0);
        Load(GetParam());
        world.Frame();
        MatchController* match = world.FindObjectOfType<MatchController>();
        ASSERT_TRUE(match);
        for (int frame = 0; frame < static_cast<int>(kBoundSeconds * 60) && !match->Ended(); ++frame) world.Frame();
        ASSERT_TRUE(match->Ended()) << "seed " << seed;
        int shown = 0;
        for (const Ref<GameObject>& banner : match->WinObject) shown += banner && banner->activeSelf();
        redWins += shown == 1 && match->WinObject[0] && match->WinObject[0]->activeSelf();
    }
    EXPECT_GT(redWins, 0);
}

INSTANTIATE_TEST_SUITE_P(Catalogue, BotsOnlyMatch, ::testing::ValuesIn(FourSeatScenes()),
                         [](const ::testing::TestParamInfo<std::string>& info) { return info.param; });

}  // namespace
}  // namespace jv
