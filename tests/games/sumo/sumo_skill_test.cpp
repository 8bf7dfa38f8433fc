// One human against three bots, pressing the way a good player does: push
// only at a wrestler straight ahead and not towards the water, and tap to
// stop dead when sliding towards the edge. Such a player must win most
// matches; if the controls stop answering or the bots grow unbeatable, it
// will not.
#include <gtest/gtest.h>

#include "games/sumo/sumo_game_controller.h"
#include "games/sumo/sumo_scene.h"
#include "platform/physics2d/physics2d.h"
#include "shell/seats.h"
#include "tests/support/scene_fixture.h"

namespace jv {
namespace {

class SumoSkillTest : public test::SceneFixture {
protected:
    SumoSkillTest() {
        world.RegisterScene("Sumo", BuildSumoScene);
        world.RegisterScene("menu", [] {});
    }

    // One frame of the player's decision for Red.
    void Decide() {
        GameObject* me = Find("PlayerRed");
        if (!me) return;
        Vector2 p = me->transform().position2D();
        Vector2 ahead = me->transform().up().xy();
        Vector2 v = me->GetComponent<Rigidbody2D>()->velocity();
        bool target = false;
        for (int k = 1; k < 4; ++k) {
            GameObject* o = Find(kSeatObjectNames[static_cast<size_t>(k)]);
            if (!o) continue;
            Vector2 d = o->transform().position2D() - p;
            float dist = d.magnitude();
            if (dist > 0.01f && Vector2::Dot(d * (1 / dist), ahead) > (pushing_ ? 0.9f : 0.97f)) target = true;
        }
        float r = p.magnitude();
        bool facingOut = r > 0.1f && Vector2::Dot(ahead, p * (1 / r)) > 0.3f;
        if (!pushing_ && target && !(facingOut && r > 2.6f)) {
            input().Queue({InputEvent::Kind::Press, 0, {}, {}});
            pushing_ = true;
            pushedAt_ = world.time();
        } else if (pushing_ && (!target || (facingOut && r > 2.9f) || world.time() - pushedAt_ > 1.2)) {
            input().Queue({InputEvent::Kind::Release, 0, {}, {}});
            pushing_ = false;
        } else if (!pushing_ && r > 2.4f && Vector2::Dot(v, p) > 0 && v.magnitude() > 1) {
            input().Queue({InputEvent::Kind::Tap, 0, {}, {}});
        }
    }

    // The winning seat, -1 for a tie, -2 for a match still running at 120 s.
    int Match(std::uint64_t seed) {
        world.random().Seed(seed);
        PlayerPrefs::SetInt("PlayerNumers", 1);
        PlayerPrefs::SetInt("IsCups", 0);
        world.LoadSceneNow("Sumo");
        pushing_ = false;
        auto* c = Find("Main Camera")->GetComponent<SumoGameController>();
        for (int frame = 0; frame < 120 * 60 && !c->IsGameOver; ++frame) {
            if (c->IsStart) Decide();
            world.Frame();
        }
        if (!c->IsGameOver) return -2;
        for (int k = 0; k < 4; ++k)
            if (c->WinObject[k] && c->WinObject[k]->activeSelf()) return k;
        return -1;
    }

    bool pushing_ = false;
    double pushedAt_ = 0;
};

TEST_F(SumoSkillTest, APlayerWhoPressesWellWinsMostMatches) {
    int wins = 0;
    for (std::uint64_t seed = 1; seed <= 12; ++seed) wins += Match(seed) == 0;
    EXPECT_GE(wins, 9) << "of 12 matches";
}

}  // namespace
}  // namespace jv
