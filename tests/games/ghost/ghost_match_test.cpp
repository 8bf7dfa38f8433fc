// The ghost chase on its real scene: who becomes which ghost, the human's
// ghost on the same stick, the end and what a late catch changes.
#include <gtest/gtest.h>

#include <array>
#include <cstdint>
#include <string>

#include "games/ghost/ghost_ai_player.h"
#include "games/ghost/ghost_game_controller.h"
#include "games/ghost/ghost_scene.h"
#include "games/ghost/steering_basics.h"
#include "games/colour_dash/color_player.h"
#include "platform/engine/game_object.h"
#include "platform/physics2d/physics2d.h"
#include "platform/store/player_prefs.h"
#include "shell/seats.h"
#include "tests/support/scene_fixture.h"

namespace jv {
namespace {

class GhostMatchTest : public test::SceneFixture {
protected:
    GhostMatchTest() {
        world.RegisterScene("Ghost", BuildGhostScene);
        RegisterMatchExits();
    }
    void PlayStarted(int players, int needBot, int cups = 0) {
        StoreSeats(players, needBot, cups);
        Load("Ghost");
        Seconds(1.3);
        ASSERT_TRUE(Controller()->IsStart);
        // The scene's ghost out of the way until a test sends it.
        SceneGhost()->transform().SetPosition({0, -4.2f, 0});
    }
    static GhostGameController* Controller() { return Find("Main Camera")->GetComponent<GhostGameController>(); }
    static GameObject* SceneGhost() { return Find("Ghost"); }
    // The seat's figure in play, or null once caught.
    GameObject* Figure(int seat) const {
        for (auto& o : world.objects())
            if (o->activeInHierarchy() && !o->IsDestroying() && o->CompareTag("Player") &&
                o->name == kSeatObjectNames[static_cast<size_t>(seat)])
                return o.get();
        return nullptr;
    }
    // Sends a full-size ghost onto the figure: caught at the next physics step.
    void Catch(int seat, GameObject* ghost = nullptr) {
        if (!ghost) ghost = SceneGhost();
        GameObject* f = Figure(seat);
        ASSERT_NE(f, nullptr) << seat;
        ghost->transform().SetLocalScale(ghost->GetComponent<GhostAiPlayer>()->NormalScale);
        ghost->transform().SetPosition(f->transform().position() + Vector3{0.3f, 0, 0});
        Seconds(0.05);
        ASSERT_EQ(Figure(seat), nullptr) << "caught";
        ghost->transform().SetPosition({0, -4.2f, 0});
        ghost->GetComponent<Rigidbody2D>()->SetVelocity({0, 0});
    }
    static GhostAiPlayer* GhostOf(int seat) {
        GameObject* g = Find(std::string("Ghost") + SeatColorName(seat));
        return g ? g->GetComponent<GhostAiPlayer>() : nullptr;
    }
};

struct Becomes {
    int players, needBot, seat;
    bool botGhost;
};

class GhostBecomes : public GhostMatchTest, public ::testing::WithParamInterface<Becomes> {};

// A bot seat's figure becomes a bot ghost, a human's a ghost on the same
// stick; the catch is on the elimination list.
TEST_P(GhostBecomes, ACaughtFigureBecomesItsSeatsGhost) {
    const Becomes& c = GetParam();
    PlayStarted(c.players, c.needBot);
    Catch(c.seat);
    GhostAiPlayer* ghost = GhostOf(c.seat);
    ASSERT_NE(ghost, nullptr);
    EXPECT_EQ(ghost->IsAIPlayer, c.botGhost);
    ASSERT_FALSE(Controller()->Names.empty());
    EXPECT_EQ(Controller()->Names.back(), kSeatObjectNames[static_cast<size_t>(c.seat)]);
    if (!c.botGhost) {
        EXPECT_EQ(ghost->HorizontalAxys, std::string("Horizontal") + SeatColorName(c.seat));
        EXPECT_EQ(ghost->VertivcalAxys, std::string("Vertical") + SeatColorName(c.seat));
    }
}

INSTANTIATE_TEST_SUITE_P(Seats, GhostBecomes,
                         ::testing::Values(Becomes{1, 1, 0, false}, Becomes{1, 0, 1, true}, Becomes{1, 1, 3, true},
                                           Becomes{2, 1, 1, false}, Becomes{2, 1, 2, true},
                                           Becomes{3, 1, 2, false}, Becomes{3, 1, 3, true},
                                           Becomes{4, 0, 3, false}));

// Red is caught and plays on: its ghost goes where Red's stick points, and
// what it catches is on the list like any other catch.
TEST_F(GhostMatchTest, ACaughtHumanSteersItsGhostWithTheSameStick) {
    PlayStarted(2, 0);
    Catch(0);
    GhostAiPlayer* ghost = GhostOf(0);
    ASSERT_NE(ghost, nullptr);
    Seconds(0.1);
    Vector2 from = ghost->transform().position2D();
    input().SetSeatStick(0, {1, 0});
    Seconds(0.5);
    Vector2 moved = ghost->transform().position2D() - from;
    EXPECT_NEAR(moved.x, ghost->Speed * 0.5f, 0.15f) << "Speed units/s along the stick";
    EXPECT_NEAR(moved.y, 0, 0.05f);
    input().SetSeatStick(0, {0, 0});

    Catch(1, &ghost->gameObject());
    ASSERT_EQ(Controller()->Names.size(), 2u);
    EXPECT_EQ(Controller()->Names[1], "PlayerBlue");
}

// Yellow wins; a ghost catches it after the result: a death effect, a name
// entry and a ghost follow, and nothing already written changes.
TEST_F(GhostMatchTest, TheWinnerCaughtAfterTheResultLeavesItUnchanged) {
    PlayStarted(1, 1, 1);
    Catch(0);
    Catch(1);
    Catch(2);
    Seconds(0.05);
    ASSERT_TRUE(Controller()->IsGameOver);
    EXPECT_GE(ShownAt("WinYellow"), 0);
    const int expected[4] = {0, 1, 2, 3};
    for (int k = 0; k < 4; ++k) ASSERT_EQ(PlayerPrefs::GetInt(NewCountKey(k)), expected[k]) << k;
    GameObject* yellow = Figure(3);
    ASSERT_NE(yellow, nullptr);
    EXPECT_FALSE(yellow->GetComponent<SteeringBasics>()->IsSMove) << "the winner is stopped";

    Catch(3);
    EXPECT_EQ(Controller()->Names.size(), 4u);
    EXPECT_NE(GhostOf(3), nullptr);
    EXPECT_NE(Find("DeathEffect"), nullptr);
    Seconds(0.5);
    for (int k = 0; k < 4; ++k) EXPECT_EQ(PlayerPrefs::GetInt(NewCountKey(k)), expected[k]) << k;
    EXPECT_LT(ShownAt("GameOverTie"), 0);
}

// The first ghost pushes along its facing while it turns to its prey, the
// figure nearest to it: set loose with its back to its prey, as one always
// facing right was on the left of the yard, it gave the seats on that side
// a head start, and they won far more often than the others. However it
// is turned, its sheet stays upright.
TEST_F(GhostMatchTest, TheFirstGhostNeverStartsWithItsBackToItsPrey) {
    std::array<int, 4> sides{};  // starts seen left below, right below, left above, right above
    for (int seed = 1; seed <= 16; ++seed) {
        SCOPED_TRACE(testing::Message() << "seed " << seed);
        Random::InitState(static_cast<std::uint64_t>(seed));
        StoreSeats(1, 1, 0);
        Load("Ghost");
        Seconds(1.25);
        GameObject* ghost = SceneGhost();
        ASSERT_NE(ghost, nullptr) << "released";
        GhostAiPlayer* hunter = ghost->GetComponent<GhostAiPlayer>();
        ASSERT_NE(hunter->Puck.get(), nullptr) << "it has its prey";
        const Vector2 at = ghost->transform().position2D();
        const Vector2 toPrey = hunter->Puck->transform().position2D() - at;
        EXPECT_GT(Vector2::Dot(ghost->transform().right().xy(), toPrey), 0);
        Seconds(0.5);
        Transform* sheet = ghost->transform().Find("Look");
        ASSERT_NE(sheet, nullptr);
        EXPECT_NEAR(DeltaAngle(sheet->angle2D(), 0), 0, 0.5f) << "the sheet stays upright";
        ++sides[static_cast<size_t>((at.x > 0 ? 1 : 0) + (at.y > 0 ? 2 : 0))];
    }
    for (int k = 0; k < 4; ++k) EXPECT_GT(sides[static_cast<size_t>(k)], 0) << "the seeds start one on every side";
}

// The last two caught in the same step: the tie, and its zeros.
TEST_F(GhostMatchTest, TheLastTwoCaughtTogetherTie) {
    PlayStarted(2, 0, 1);
    GameObject* red = Figure(0);
    GameObject* blue = Figure(1);
    red->transform().SetPosition({-0.6f, 0, 0});
    blue->transform().SetPosition({0.6f, 0, 0});
    Seconds(0.05);
    GameObject* ghost = SceneGhost();
    ghost->transform().SetLocalScale(ghost->GetComponent<GhostAiPlayer>()->NormalScale);
    ghost->transform().SetPosition({0, 0, 0});
    Seconds(0.1);
    ASSERT_EQ(Figure(0), nullptr);
    ASSERT_EQ(Figure(1), nullptr);
    EXPECT_GE(ShownAt("GameOverTie"), 0);
    EXPECT_LT(ShownAt("WinRed"), 0);
    EXPECT_LT(ShownAt("WinBlue"), 0);
    for (int k = 0; k < 4; ++k) EXPECT_EQ(PlayerPrefs::GetInt(NewCountKey(k)), 0) << k;
}

}  // namespace
}  // namespace jv
