// The shortcuts of the bots' rays and the turrets' eyes skip the physics
// only where its answer is certain: a ray clear of every tank's bounding
// circle never ends on a tank, the arena's solids give a span that holds
// the physics' distance, and the turret's search answers as the physics
// does. They hold only while tanks are the only things with the fighters'
// tags or on the tank layer, and every other solid is one the arena keeps;
// these tests watch that in every tank arena, in play.
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <utility>
#include <vector>

#include "games/tanks/arena_rays.h"
#include "games/tanks/flag_scene.h"
#include "games/tanks/turrel_script.h"
#include "platform/sense/sense.h"
#include "tests/games/tanks/tank_fixture.h"

namespace jv {
namespace {

using Builder = void (*)();

const std::vector<std::pair<std::string, Builder>> kArenas = {
    {"TankMap1", BuildTankMap1},   {"TankMap2", BuildTankMap2},
    {"TankMap3", BuildTankMap3},   {"TankMap4", BuildTankMap4},
    {"TankMap5", BuildTankMap5},   {"TankMap6", BuildTankMap6},
    {"TankMap7", BuildTankMap7},   {"TankMap8", BuildTankMap8},
    {"TankDeathmatch1", BuildTankDeathmatch1}, {"TankDeathmatch2", BuildTankDeathmatch2},
    {"TankFlag1", BuildTankFlag1}, {"TankFlag2", BuildTankFlag2},
    {"TankFlag3", BuildTankFlag3}};

class TankSightTest : public test::TankFixture, public ::testing::WithParamInterface<size_t> {
protected:
    const std::string& Scene() const { return kArenas[GetParam()].first; }

    std::vector<TankPiece*> Tanks() {
        std::vector<TankPiece*> out;
        for (Component* c : world.ComponentsOfType<TankPiece>()) out.push_back(static_cast<TankPiece*>(c));
        return out;
    }

    // Every collider with a fighter's tag or on the tank layer is a tank's
    // own (first) collider.
    void ExpectOnlyHullsAreTanks() {
        for (Component* c : world.ComponentsOfType<Collider2D>()) {
            GameObject& o = c->gameObject();
            const bool fighter = o.tag == "Player" || o.tag == "PlayerRed" || o.tag == "PlayerBlue";
            if (!fighter && o.layer != tank_layers::kTank) continue;
            EXPECT_TRUE(o.GetComponent<TankPiece>() && o.GetComponent<Collider2D>() == c)
                << Scene() << ": " << o.name << " (tag " << o.tag << ") has a collider and is no tank";
        }
    }

    // Whatever a bot's ray could report, apart from the tanks, is one of
    // the solids the arena keeps.
    void ExpectSolidsKept(const ArenaRays& solids, int mask) {
        for (Component* c : world.ComponentsOfType<Collider2D>()) {
            auto* collider = static_cast<Collider2D*>(c);
            GameObject& o = collider->gameObject();
            if (collider->isTrigger || !collider->isActiveAndEnabled() || !((mask >> o.layer) & 1)) continue;
            if (o.GetComponent<TankPiece>() && o.GetComponent<Collider2D>() == collider) continue;
            EXPECT_TRUE(solids.Keeps(*collider)) << Scene() << ": " << o.name << " is solid and not kept";
        }
    }

    // All round a bot: the physics' distance lies in the span the kept
    // solids give (a tank may come first, never later).
    void ExpectSpansHoldThePhysics(const TankAI& bot, const ArenaRays& solids) {
        const Vector2 origin = bot.transform().position2D();
        for (int k = 0; k < 32; ++k) {
            const float a = (static_cast<float>(k) * 11.25f + 0.7f) * kDeg2Rad;
            const Vector2 direction = Vector2{std::cos(a), std::sin(a)} * bot.SensorLenght;
            const ArenaRays::Span span = solids.FirstSolid(origin, direction, bot.layerMask);
            const RaycastHit2D hit = Physics2D::Raycast(origin, direction, 1e6f, bot.layerMask);
            if (!hit) {
                EXPECT_EQ(span.farthest, ArenaRays::kInfinity) << Scene();
                continue;
            }
            EXPECT_LE(hit.distance, span.farthest) << Scene() << " from " << bot.gameObject().name;
            if (solids.Keeps(*hit.collider)) {
                EXPECT_GE(hit.distance, span.nearest) << Scene() << " from " << bot.gameObject().name;
            }
        }
    }

    // Rays that pass just outside a tank's circle, from all round it and
    // both ways along, never meet its hull.
    void ExpectRaysOutsideMiss(const TankPiece& tank) {
        const TankPiece::RayBounds b = tank.HullBounds();
        if (b.kind != TankPiece::RayBounds::Circle) return;
        for (int k = 0; k < 24; ++k) {
            const float a = static_cast<float>(k) * 15.0f * kDeg2Rad;
            const Vector2 out{std::cos(a), std::sin(a)};
            const Vector2 origin = b.centre + out * (b.radius + 0.06f);
            for (float side : {1.0f, -1.0f}) {
                const RaycastHit2D hit = Physics2D::Raycast(origin, Vector2{-out.y, out.x} * side);
                EXPECT_FALSE(hit && hit.collider == b.hull) << Scene() << ": a ray outside the circle met " << tank.gameObject().name;
            }
        }
    }

    // At a turret's range from each tank, just in, across and just out:
    // the same colliders in the same order as the physics gives.
    void ExpectTurretSearchAsPhysics(const TankPiece& tank) {
        const TankPiece::RayBounds b = tank.HullBounds();
        if (b.kind != TankPiece::RayBounds::Circle) return;
        constexpr float kRange = 5.0f;
        const int mask = 1 << tank_layers::kTank;
        for (float gap : {-0.7f, -0.3f, 0.0f, 0.2f, 0.45f, 0.7f}) {
            for (int k = 0; k < 8; ++k) {
                const float a = static_cast<float>(k) * 45.0f * kDeg2Rad;
                const Vector2 at = b.centre + Vector2{std::cos(a), std::sin(a)} * (kRange + gap);
                const Vector3 centre{at.x, at.y, 0};
                EXPECT_EQ(TankRangeSearch::Shared()->Overlap(centre, kRange, mask),
                          CircleSearch2D::Shared()->Overlap(centre, kRange, mask))
                    << Scene() << " near " << tank.gameObject().name;
            }
        }
    }
};

TEST_P(TankSightTest, ShortcutsAnswerAsThePhysicsInPlay) {
    world.RegisterScene(Scene(), kArenas[GetParam()].second);
    Play(Scene(), 1, 1);
    Release();
    // One tank shrinks: its hull is rebuilt smaller while it plays.
    TankPiece* shrinking = nullptr;
    for (TankPiece* t : Tanks())
        if (t->gameObject().activeInHierarchy() && dynamic_cast<TankAI*>(t)) shrinking = t;
    ASSERT_NE(shrinking, nullptr);
    shrinking->StartBonus(1);
    for (int round = 0; round < 24; ++round) {
        Frames(37);  // a step and no step in turn
        ExpectOnlyHullsAreTanks();
        const ArenaRays* solids = world.FindObjectOfType<ArenaRays>();
        ASSERT_NE(solids, nullptr);
        for (TankPiece* t : Tanks()) {
            ExpectRaysOutsideMiss(*t);
            ExpectTurretSearchAsPhysics(*t);
            if (auto* bot = dynamic_cast<TankAI*>(t); bot && t->gameObject().activeInHierarchy()) {
                ExpectSolidsKept(*solids, bot->layerMask);
                ExpectSpansHoldThePhysics(*bot, *solids);
            }
        }
    }
}

INSTANTIATE_TEST_SUITE_P(EveryArena, TankSightTest, ::testing::Range<size_t>(0, kArenas.size()),
                         [](const ::testing::TestParamInfo<size_t>& info) { return kArenas[info.param].first; });

}  // namespace
}  // namespace jv
