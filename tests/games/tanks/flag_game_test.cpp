#include "games/tanks/flag_game_controller.h"

#include <gtest/gtest.h>

#include <string>

#include "games/tanks/flag_scene.h"
#include "shell/seats.h"
#include "tests/games/tanks/tank_fixture.h"

namespace jv {
namespace {

class FlagGameTest : public test::TankFixture {
protected:
    FlagGameTest() {
        world.RegisterScene("TankFlag1", BuildTankFlag1);
        world.RegisterScene("TournamentSceneVS", [] {});
    }
    FlagGameController& Flags() { return *world.FindObjectOfType<FlagGameController>(); }
    GameObject& Entry(int e) { return *Flags().ActivePlayers[static_cast<size_t>(e)]; }
    TankPiece& Piece(int e) { return *Entry(e).GetComponent<TankPiece>(); }
    // Holds entry e still at `at`.
    void Put(int e, Vector2 at) {
        TankPiece& t = Piece(e);
        t.Speed = t.curSpeed = 0;
        t.IsRotation = true;
        t.transform().SetPosition(at);
    }
    Vector2 FlagAt(int k) { return Flags().Flag[static_cast<size_t>(k)]->transform().position2D(); }
    // A shot of the team that fights entry e's team lands on it in the next step.
    void ShootDown(int e) {
        const bool red = Entry(e).CompareTag("PlayerRed");
        int shooter = -1;
        for (size_t k = 0; k < Flags().ActivePlayers.size(); ++k)
            if (Flags().ActivePlayers[k]->CompareTag(red ? "PlayerBlue" : "PlayerRed")) shooter = static_cast<int>(k);
        ASSERT_GE(shooter, 0);
        world.Instantiate(Piece(shooter).BulletShot, Entry(e).transform().position2D() - Vector2{0.3f, 0},
                          Quaternion::Z(0), nullptr, Entry(shooter).name);
        for (int i = 0; i < 10 && Entry(e).activeSelf(); ++i) world.Frame();
        ASSERT_FALSE(Entry(e).activeSelf()) << "the shot took the tank out";
    }
};

// The seating of every player count: which tanks play, which doors open,
// the teams the release gives, and the door each one comes back through.
TEST_F(FlagGameTest, SeatsDoorsAndTeamTagsByTheTables) {
    struct Row {
        int players, needBot;
        const char* humans;  // '1' plays, by human tank
        const char* bots;    // by AIPlayer element
        const char* doors;   // '1' plays "DoorsSpawnAnimation" at the start
        const char* tags;    // team of entries 0.. of ActivePlayers
    };
    const Row kRows[] = {
        {1, 0, "1000", "11111", "111111", "RRRBBB"}, {1, 1, "1000", "11111", "111111", "RRRBBB"},
        {2, 1, "1100", "11011", "111111", "RBRRBB"}, {2, 0, "1100", "00000", "100100", "RB"},
        {3, 1, "1110", "11010", "111111", "RBBRRB"}, {3, 0, "1110", "00000", "100101", "RBB"},
        {4, 1, "1111", "10010", "111111", "RBBRRB"}, {4, 0, "1111", "00000", "101101", "RBBR"},
    };
    for (const Row& r : kRows) {
        SCOPED_TRACE(std::to_string(r.players) + " players, NeedBot " + std::to_string(r.needBot));
        Play("TankFlag1", r.players, r.needBot);
        FlagGameController& f = Flags();
        std::string humans, bots, doors, tags;
        for (auto& t : f.Player) humans += t->activeSelf() ? '1' : '0';
        for (auto& t : f.AIPlayer) bots += t->activeSelf() ? '1' : '0';
        for (auto& d : f.Anim) doors += d->currentClip() == "DoorsSpawnAnimation" ? '1' : '0';
        EXPECT_EQ(humans, r.humans);
        EXPECT_EQ(bots, r.bots);
        EXPECT_EQ(doors, r.doors);
        Release();
        for (size_t e = 0; e < f.ActivePlayers.size(); ++e) {
            GameObject& t = *f.ActivePlayers[e];
            tags += t.CompareTag("PlayerRed") ? 'R' : t.CompareTag("PlayerBlue") ? 'B' : '?';
            auto* piece = t.GetComponent<TankPiece>();
            EXPECT_TRUE(piece->IsSMove) << t.name;
            // The scene's own settings agree with the tag the release gave.
            EXPECT_EQ(piece->StartTag, t.tag) << t.name;
            EXPECT_EQ(piece->isRed, t.CompareTag("PlayerRed")) << t.name;
            EXPECT_EQ(piece->FlagTag, piece->isRed ? "BlueFlag" : "RedFlag");
            // Every tank of every seating comes back, through a door of its side.
            const int door = FlagGameController::RespawnDoor(static_cast<int>(e), t.name);
            EXPECT_GE(door, 0) << "entry " << e << " " << t.name;
            EXPECT_EQ(door < 3, piece->isRed) << "entry " << e << " " << t.name;
        }
        EXPECT_EQ(tags, r.tags);
    }
}

TEST_F(FlagGameTest, ATankTakenOutWaitsEightSecondsBehindItsDoorWithTheLightOn) {
    Play("TankFlag1", 1);
    Release();
    FlagGameController& f = Flags();
    Put(0, {0, 0});
    Put(1, {0, 1.5f});
    Entry(0).SetActive(false);
    Entry(1).SetActive(false);  // the same frame: entry 1 is looked at one frame later
    world.Frame();
    EXPECT_TRUE(f.LightAnimation[0]->activeSelf());
    EXPECT_FALSE(f.LightAnimation[1]->activeSelf());
    EXPECT_EQ(Entry(0).transform().position2D(), f.SpawnTransform[0]->transform().position2D());
    world.Frame();
    EXPECT_TRUE(f.LightAnimation[1]->activeSelf()) << Entry(1).name << " waits behind door 1";
    EXPECT_EQ(Entry(1).transform().position2D(), f.SpawnTransform[1]->transform().position2D());
    f.Anim[0]->Stop();

    world.Frames(8 * 60 - 2);
    EXPECT_FALSE(Entry(0).activeSelf());
    world.Frame();  // 8 s after it went out
    EXPECT_TRUE(Entry(0).activeSelf());
    EXPECT_FALSE(f.LightAnimation[0]->activeSelf());
    EXPECT_TRUE(f.Anim[0]->IsPlaying("DoorsSpawnAnimation"));
    EXPECT_EQ(Piece(0).BulletCount, TankPiece::kMaxBullets);
    EXPECT_FALSE(Entry(1).activeSelf());
    world.Frame();
    EXPECT_TRUE(Entry(1).activeSelf());
}

TEST_F(FlagGameTest, ACarriedFlagDroppedOnAHitGoesHome) {
    Play("TankFlag1", 2, 0);
    Release();
    FlagGameController& f = Flags();
    Put(0, FlagAt(1));  // red drives over the blue flag
    world.Frames(3);
    ASSERT_TRUE(Piece(0).IsGetFlag);
    EXPECT_FALSE(f.Flag[1]->activeSelf()) << "the flag left its base";
    EXPECT_TRUE(Piece(0).Flag->activeSelf());

    Put(0, {0, 0});
    ShootDown(0);
    EXPECT_TRUE(f.Flag[1]->activeSelf()) << "back at its base";
    EXPECT_FALSE(f.Ended());
    world.RunSeconds(8.1);
    ASSERT_TRUE(Entry(0).activeSelf());
    EXPECT_FALSE(Piece(0).IsGetFlag);
    EXPECT_FALSE(Piece(0).Flag->activeSelf()) << "the marker is gone when it comes back";
}

// The first goal ends the match; who scores and whether the team keys are
// written depends on how many tanks are in play.
TEST_F(FlagGameTest, TheFirstGoalEndsTheMatch) {
    struct Row {
        int players, needBot;
        bool redScores;
        int red, blue;  // "RedNewCount", "BlueNewCount" afterwards (7: untouched)
        const char* banners;
    };
    const Row kRows[] = {
        {4, 0, true, 3, 0, "1001"},  {4, 0, false, 0, 3, "0110"}, {1, 0, false, 0, 3, "0110"},
        {3, 0, false, 0, 3, "0110"}, {3, 0, true, 7, 7, "1000"},  {2, 0, true, 7, 7, "1000"},
    };
    for (const Row& r : kRows) {
        SCOPED_TRACE(std::to_string(r.players) + (r.redScores ? " players, red scores" : " players, blue scores"));
        for (int k = 0; k < 4; ++k) PlayerPrefs::SetInt(NewCountKey(k), 7);
        Play("TankFlag1", r.players, r.needBot, /*cups=*/1);
        Release();
        FlagGameController& f = Flags();
        int scorer = 0;
        while (Piece(scorer).isRed != r.redScores) ++scorer;
        const int ads = HostCalls("show_Inter_Ad");
        const size_t scenes = trace.Of("scene").size();
        Put(scorer, FlagAt(r.redScores ? 1 : 0));
        world.Frames(3);
        ASSERT_TRUE(Piece(scorer).IsGetFlag);
        const double goal = world.time();
        Put(scorer, FlagAt(r.redScores ? 0 : 1));  // home, onto its own base
        world.Frames(3);
        ASSERT_TRUE(f.Ended());
        EXPECT_EQ(f.RedGoals, r.redScores ? 1 : 0);
        EXPECT_EQ(f.BlueGoals, r.redScores ? 0 : 1);
        std::string banners;
        for (auto& w : f.WinObject) banners += w->activeSelf() ? '1' : '0';
        EXPECT_EQ(banners, r.banners);
        EXPECT_EQ(PlayerPrefs::GetInt("RedNewCount"), r.red);
        EXPECT_EQ(PlayerPrefs::GetInt("BlueNewCount"), r.blue);
        for (auto& t : f.ActivePlayers) EXPECT_FALSE(t->GetComponent<TankPiece>()->IsSMove) << t->name;
        EXPECT_EQ(HostCalls("show_Inter_Ad"), ads + 1);

        // A second carrier home after the end changes nothing.
        f.AddBlueGoal();
        f.IGameOver();
        EXPECT_EQ(f.BlueGoals, r.redScores ? 0 : 1);
        EXPECT_EQ(HostCalls("show_Inter_Ad"), ads + 1);
        world.RunSeconds(3.1);
        const auto loads = trace.Of("scene");
        ASSERT_EQ(loads.size(), scenes + 1);
        EXPECT_EQ(loads.back()->Text("name"), "TournamentSceneVS");
        EXPECT_NEAR(loads.back()->t - goal, 3.0, 4.0 / 60) << "the two-team scoreboard 3 s after the goal";
    }
}

// Bots alone finish a match: a bot takes the enemy flag from its base and
// carries it home, the flag pieces do the rest.
TEST_F(FlagGameTest, BotsAloneBringAFlagHome) {
    struct BotsOnlyRun {
        BotsOnlyRun() { SetBotsOnly(true); }
        ~BotsOnlyRun() { SetBotsOnly(false); }
    } botsOnly;
    constexpr double kBound = 120;  // game seconds after the release
    for (std::uint64_t seed : {1u, 2u, 3u, 4u, 5u}) {
        SCOPED_TRACE("seed " + std::to_string(seed));
        world.random().Seed(seed);
        Play("TankFlag1", 1, 1);
        Release();
        FlagGameController& f = Flags();
        for (auto& t : f.ActivePlayers) ASSERT_TRUE(t->GetComponent<TankAI>()) << t->name << " is a bot";
        const double release = world.time();
        bool carried[2] = {false, false};  // a red / a blue tank held the enemy flag
        while (!f.Ended() && world.time() - release < kBound) {
            world.Frame();
            for (auto& t : f.ActivePlayers) {
                const TankPiece& piece = *t->GetComponent<TankPiece>();
                if (t->activeSelf() && piece.IsGetFlag) carried[piece.isRed ? 0 : 1] = true;
            }
        }
        ASSERT_TRUE(f.Ended()) << "no goal within " << kBound << " s";
        ASSERT_EQ(f.RedGoals + f.BlueGoals, 1);
        const int scorer = f.RedGoals ? 0 : 1;
        EXPECT_TRUE(carried[scorer]) << "the scoring team carried the flag";
        EXPECT_FALSE(f.Flag[static_cast<size_t>(1 - scorer)]->activeSelf()) << "the scored flag is off its base";
    }
}

}  // namespace
}  // namespace jv
