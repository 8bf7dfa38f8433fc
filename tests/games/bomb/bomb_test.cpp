// Bomb: the pattern routine on a scene of its own (patterns that only
// count), and deaths on the real scene.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "games/bomb/bomb_game_controller.h"
#include "games/bomb/bomb_player.h"
#include "games/bomb/bomb_scene.h"
#include "games/bomb/hazard_group.h"
#include "platform/engine/game_object.h"
#include "platform/store/player_prefs.h"
#include "shell/match_scene.h"
#include "shell/seats.h"
#include "tests/support/scene_fixture.h"

namespace jv {
namespace {

Template Named(const char* name) {
    return [name](GameObject& o) {
        o.name = name;
        o.AddComponent<HazardGroup>();
    };
}

// Two seats that nothing can hurt, and patterns with no explosion in them.
void BuildPatternCounter() {
    World::BuildBatch batch(World::Current());
    GameObject* cam = BuildMainCamera();
    auto* c = cam->AddComponent<BombGameController>();
    c->hazard0 = Named("Zero");
    c->Hazards = {Named("A"), Named("B"), Named("C")};
    c->startWait = 1;
    c->waveWait = 0.5f;
    GameObject* canvas = BuildCanvas();
    BuildMatchUi(*c, *canvas);
    for (int k = 0; k < 4; ++k) {
        GameObject* seat = CreateObject(kSeatObjectNames[static_cast<size_t>(k)]);
        seat->tag = "Player";
        c->Player[static_cast<size_t>(k)] = seat;
    }
}

class BombTest : public test::SceneFixture {
protected:
    BombTest() {
        world.RegisterScene("PatternCounter", BuildPatternCounter);
        world.RegisterScene("BomberGame", BuildBomberGameScene);
        RegisterMatchExits();
    }
    static BombGameController* Controller() { return Find("Main Camera")->GetComponent<BombGameController>(); }
    GameObject* Figure(int seat) const {
        for (auto& o : world.objects())
            if (o->activeInHierarchy() && !o->IsDestroying() && o->CompareTag("Player") &&
                o->name == kSeatObjectNames[static_cast<size_t>(seat)])
                return o.get();
        return nullptr;
    }
};

struct Released {
    std::string name;
    double at;
    float fuse;
};

// hazard0 once, then the shuffled list in one order, again and again; each
// fuse 0.15 s shorter than the last, each gap the fuse + 0.5 s + waveWait.
TEST_F(BombTest, PatternsComeInOneShuffledOrderWithShrinkingFuses) {
    StoreSeats(2, 0, 0);
    Load("PatternCounter");
    std::vector<Released> seen;
    while (world.time() < 40 && seen.size() < 11) {
        world.Frame();
        // A pattern seen is marked by its name: a new one may take a gone one's memory.
        for (HazardGroup* g : world.FindObjectsOfType<HazardGroup>())
            if (g->gameObject().name.back() != '#') {
                seen.push_back({g->gameObject().name, world.time(), g->MyLifeTime});
                g->gameObject().name += '#';
                EXPECT_TRUE(g->started());
            }
    }
    ASSERT_EQ(seen.size(), 11u);
    EXPECT_EQ(seen[0].name, "Zero");
    EXPECT_NEAR(seen[0].at, 1.2 + 1.0, 1.0 / 60 + 1e-9) << "startWait after the start";
    std::vector<std::string> order = {seen[1].name, seen[2].name, seen[3].name};
    std::vector<std::string> sorted = order;
    std::sort(sorted.begin(), sorted.end());
    EXPECT_EQ(sorted, (std::vector<std::string>{"A", "B", "C"}));
    for (size_t i = 1; i < seen.size(); ++i) EXPECT_EQ(seen[i].name, order[(i - 1) % 3]) << i;
    for (size_t k = 0; k < seen.size(); ++k) {
        EXPECT_NEAR(seen[k].fuse, 3.0f - 0.15f * static_cast<float>(k + 1), 1e-4f) << k;
        if (k == 0) continue;
        EXPECT_NEAR(seen[k].at - seen[k - 1].at, seen[k - 1].fuse + 0.5 + 0.5, 2.0 / 60) << k;
    }
}

// A figure where the cross's two arms meet is in two explosion areas at
// once; it dies once.
TEST_F(BombTest, AFigureInTwoExplosionsDiesOnce) {
    StoreSeats(2, 0, 0);
    Load("BomberGame");
    Seconds(1.3);
    Figure(0)->transform().SetPosition({0, 0, 0});
    // The first pattern (the cross) comes at 2.2 s and goes off 2.85 s later.
    world.RunSeconds(5.0 - world.time());
    ASSERT_NE(Figure(0), nullptr);
    world.RunSeconds(5.3 - world.time());
    EXPECT_EQ(Figure(0), nullptr);
    EXPECT_EQ(Controller()->Names, (std::vector<std::string>{"PlayerRed"}));
    EXPECT_GE(ShownAt("WinBlue"), 0);
}

// The last two caught by the same blast: the tie, its zeros in the keys.
TEST_F(BombTest, TheLastTwoDyingTogetherTie) {
    StoreSeats(2, 0, 1);
    Load("BomberGame");
    Seconds(1.3);
    Figure(0)->transform().SetPosition({-3, 0, 0});
    Figure(1)->transform().SetPosition({3, 0, 0});
    world.RunSeconds(5.3 - world.time());
    ASSERT_EQ(Figure(0), nullptr);
    ASSERT_EQ(Figure(1), nullptr);
    EXPECT_EQ(Controller()->Names.size(), 2u);
    EXPECT_GE(ShownAt("GameOverTie"), 0);
    EXPECT_LT(ShownAt("WinRed"), 0);
    EXPECT_LT(ShownAt("WinBlue"), 0);
    for (int k = 0; k < 4; ++k) EXPECT_EQ(PlayerPrefs::GetInt(NewCountKey(k)), 0) << k;
}

// A bot whose sensor has nothing stands still in its stopped pose.
TEST_F(BombTest, ABotWithNothingInSightStandsStill) {
    StoreSeats(1, 1, 0);
    Load("BomberGame");
    Seconds(1.5);  // playing, but no pattern (and no safe spot) yet
    GameObject* blue = Figure(1);
    ASSERT_NE(blue, nullptr);
    auto* bot = blue->GetComponent<BombPlayer>();
    ASSERT_TRUE(bot->IsAIPlayer);
    Vector2 at = blue->transform().position2D();
    Seconds(0.5);
    EXPECT_NEAR((blue->transform().position2D() - at).magnitude(), 0, 1e-4);
    EXPECT_TRUE(blue->GetComponent<Animation>()->IsPlaying("PlayerStopAnimation"));
}

}  // namespace
}  // namespace jv
