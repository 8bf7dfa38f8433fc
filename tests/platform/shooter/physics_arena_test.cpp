#include <gtest/gtest.h>

#include <cmath>

#include "platform/physics3d/physics3d.h"
#include "platform/shooter/physics_arena.h"
#include "tests/support/scene_fixture.h"

namespace jv::shooter {
namespace {

class PhysicsArenaTest : public test::SceneFixture {};

// The standard arena's boxes as colliders answer the kit's queries as the
// boxes themselves do: the same first box at the same distance, the same
// slide along walls and the same climb of the terraces.
TEST_F(PhysicsArenaTest, AnswersAsTheBoxesDo) {
    Arena arena = Arena::Standard();
    std::unique_ptr<PhysicsArena> physics;
    world.RegisterScene("arena", [&] { physics = std::make_unique<PhysicsArena>(arena, CreateObject("Colliders")); });
    Load("arena");
    world.Frame();
    RandomGenerator rng(7);
    int hits = 0;
    for (int i = 0; i < 400; ++i) {
        Vector3 o{rng.Range(-38.0f, 38.0f), rng.Range(0.3f, 3.0f), rng.Range(-38.0f, 38.0f)};
        float a = rng.Range(0.0f, 6.283f), p = rng.Range(-0.4f, 0.2f);
        Vector3 d{std::sin(a) * std::cos(p), std::sin(p), std::cos(a) * std::cos(p)};
        RayHit ha, hp;
        bool ba = arena.RayCast(o, d, 80, ha), bp = physics->RayCast(o, d, 80, hp);
        // A ray starting inside or touching a box is a miss for the physics
        // world; leave those out.
        bool inside = false;
        const float m = 0.1f;
        for (const ArenaBox& b : arena.boxes)
            inside = inside || (o.x > b.min.x - m && o.x < b.max.x + m && o.y > b.min.y - m && o.y < b.max.y + m &&
                                o.z > b.min.z - m && o.z < b.max.z + m);
        if (inside) continue;
        ASSERT_EQ(ba, bp) << i;
        if (!ba) continue;
        ++hits;
        // Bullet's box margin moves a grazing hit by a few centimetres.
        EXPECT_NEAR(ha.distance, hp.distance, 0.1f) << i;
        EXPECT_EQ(ha.box, hp.box) << i;
    }
    EXPECT_GT(hits, 200);
    for (int i = 0; i < 50; ++i) {
        Vector3 fa{rng.Range(-30.0f, 30.0f), 0, rng.Range(-30.0f, 30.0f)}, fp = fa;
        Vector3 step{rng.Range(-0.08f, 0.08f), -0.01f, rng.Range(-0.08f, 0.08f)};
        for (int t = 0; t < 120; ++t) {
            bool ga, gp;
            fa = arena.MoveCapsule(fa, 0.4f, 1.8f, step, 0.45f, ga);
            fp = physics->MoveCapsule(fp, 0.4f, 1.8f, step, 0.45f, gp);
        }
        EXPECT_NEAR(Vector3::Distance(fa, fp), 0, 1e-3f) << i;
    }
}

}  // namespace
}  // namespace jv::shooter
