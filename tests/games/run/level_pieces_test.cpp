/*
 * Builds single level pieces by hand in an empty scene, steps the world frame by frame and
 * compares their state with values worked out beforehand. The saw and the hole need only
 * themselves and time. The mover needs three objects wired together: a path whose children are its
 * points, the mover that follows it, and a trigger area that sets the mover going when a runner is
 * inside.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <vector>

#include "games/run/hazard_trigger.h"
#include "games/run/hole_script.h"
#include "games/run/move_on_path_script.h"
#include "games/run/saw_script.h"
#include "games/run/transform_path_script.h"
#include "platform/engine/game_object.h"
#include "platform/physics2d/physics2d.h"
#include "platform/render/shape_renderer.h"
#include "tests/support/scene_fixture.h"

namespace jv {
namespace {

class LevelPieces : public test::SceneFixture {
protected:
    LevelPieces() {
        world.RegisterScene("Empty", [] {});
        Load("Empty");
    }
};

TEST_F(LevelPieces, SawTurnsAtItsSpeed) {
    GameObject* saw = CreateObject("Saw");
    saw->AddComponent<SawScript>()->RotationSpeed = 90;
    world.Frame();  // Start
    // Read after the first frame, so whatever that frame turned does not count: 90 degrees per
    // second for 0.5 s is 45.
    float before = saw->transform().angle2D();
    Seconds(0.5);
    EXPECT_NEAR(DeltaAngle(before, saw->transform().angle2D()), 45, 0.01);
}

TEST_F(LevelPieces, HoleFadesATinyStepEachFrame) {
    GameObject* hole = CreateObject("Hole");
    auto* look = hole->AddComponent<ShapeRenderer>();
    look->color = Color(0, 0, 0, 1);
    hole->AddComponent<HoleScript>();
    world.Frames(10);  // a fade every frame, the first right after Start
    // Each fade leaves 0.999 of the distance to clear white, so after ten the alpha is about 0.990
    // and red has risen from 0 to about 0.010. A fade too many or too few is off by about 0.001,
    // well beyond the tolerance of 0.0001.
    const float k = std::pow(0.999f, 10);
    EXPECT_NEAR(look->color.a, k, 1e-4);
    EXPECT_NEAR(look->color.r, 1 - k, 1e-4) << "towards clear white";
}

TEST_F(LevelPieces, MoverWaitsForARunnerThenFollowsItsPathAndLoops) {
    auto batch = std::make_unique<World::BuildBatch>(world);  // fields set before the colliders are built
    GameObject* path = CreateObject("Path");
    const std::vector<Vector2> points{{10, 0}, {12, 0}, {12, 2}};
    for (size_t i = 0; i < points.size(); ++i) CreateObject("Point" + std::to_string(i), path)->transform().SetPosition(points[i]);
    auto* tp = path->AddComponent<TransformPathScript>();
    // The points must already be children of the path by now, since they are gathered at this
    // call.
    tp->CollectChildren();
    ASSERT_EQ(tp->path_objs.size(), 3u);

    GameObject* mover = CreateObject("Mover");
    mover->transform().SetPosition(points[0]);
    auto* move = mover->AddComponent<MoveOnPathScript>();
    move->PathToFollow = tp;
    move->speed = 6;

    GameObject* area = CreateObject("Trigger");
    auto* box = area->AddComponent<BoxCollider2D>();
    box->isTrigger = true;
    box->size = {2, 2};
    auto* trigger = area->AddComponent<HazardTrigger>();
    trigger->MS = move;

    // The inner batch lets the radius and tag be set before the collider is built, also for the
    // runner, which is made after the outer batch has ended. Without gravity the bodies stay where
    // they are put, as there is no floor.
    auto body = [this](const char* name, const char* tag, Vector2 at) {
        World::BuildBatch inner(world);
        GameObject* o = CreateObject(name);
        o->tag = tag;
        o->transform().SetPosition(at);
        o->AddComponent<Rigidbody2D>()->SetGravityScale(0);
        o->AddComponent<CircleCollider2D>()->radius = 0.2f;
        return o;
    };
    // Inside the area, which reaches from -1 to 1, so only its tag can keep the mover still.
    body("Crate", "Box", {0, 0});
    // Ends the batch, so the colliders are built before the first frame runs.
    batch.reset();
    Seconds(0.5);
    EXPECT_FALSE(move->IsMove) << "only a runner starts it";
    EXPECT_EQ(mover->transform().position2D(), points[0]);

    body("Runner", "Player", {0.5f, 0});
    std::vector<int> visited;
    for (int f = 0; f < 150; ++f) {
        world.Frame();
        if (!move->IsMove) continue;
        // Notes a waypoint only when it changes. The mover already stands on point 0, so its first
        // target is 1, and the 0 after 2 shows the loop.
        if (visited.empty() || visited.back() != move->CurrentWayPointID) visited.push_back(move->CurrentWayPointID);
    }
    EXPECT_TRUE(trigger->ChackPlayer);
    // Guards the begin() + 5 below.
    ASSERT_GE(visited.size(), 5u);
    EXPECT_EQ(std::vector<int>(visited.begin(), visited.begin() + 5), (std::vector<int>{1, 2, 0, 1, 2}));
}

}  // namespace
}  // namespace jv
