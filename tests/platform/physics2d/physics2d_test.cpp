/*
 * Runs small scenes of balls and walls through the physics step and checks motion, contact
 * callbacks and spatial queries. The fixture's builders give each object a logging component that
 * writes to one shared list, so a test can step the world and then compare what both sides of a
 * pair heard. Scenes have no gravity on their balls, which keeps positions and contact times easy
 * to work out by hand. Query tests step a frame after building their walls, before the first ray
 * or overlap.
 */
#include "platform/physics2d/physics2d.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "platform/engine/game_object.h"
#include "platform/engine/transform.h"

namespace jv {
namespace {

// Logs every contact callback as "self:kind:other".
class ContactLog : public Component {
public:
    // Borrowed from the fixture, which sets it in its builders; while null, nothing is logged.
    std::vector<std::string>* log = nullptr;
    // Copies of the collisions, kept so that a test can inspect contacts and velocities after the
    // run.
    std::vector<Collision2D> enters;
    bool destroyOtherOnEnter = false;
    void OnCollisionEnter2D(const Collision2D& c) override {
        Add("enter", c.gameObject->name);
        enters.push_back(c);
        // Destruction comes last, after the other object's name has been logged and the collision
        // stored.
        if (destroyOtherOnEnter) World::Current().Destroy(c.gameObject);
    }
    void OnCollisionExit2D(const Collision2D& c) override { Add("exit", c.gameObject->name); }
    void OnTriggerEnter2D(Collider2D& o) override { Add("tenter", o.gameObject().name); }
    void OnTriggerStay2D(Collider2D& o) override { Add("tstay", o.gameObject().name); }
    void OnTriggerExit2D(Collider2D& o) override { Add("texit", o.gameObject().name); }

private:
    void Add(const char* kind, const std::string& other) {
        if (log) log->push_back(name() + ":" + kind + ":" + other);
    }
};

class Physics2DTest : public ::testing::Test {
protected:
    World world;
    std::vector<std::string> log;

    // The speed stays constant until something is hit, because gravity is off: position is start
    // plus velocity times seconds. The batch stays open until return, so it spans the whole setup,
    // including the log pointer.
    GameObject* Ball(const std::string& name, Vector2 at, Vector2 velocity, float radius = 0.5f) {
        World::BuildBatch batch(world);
        GameObject* o = world.CreateObject(name);
        o->transform().SetPosition2D(at);
        auto* rb = o->AddComponent<Rigidbody2D>();
        rb->SetGravityScale(0);
        rb->SetVelocity(velocity);
        o->AddComponent<CircleCollider2D>()->radius = radius;
        o->AddComponent<ContactLog>()->log = &log;
        return o;
    }
    // Has no Rigidbody2D, so it stays where it is placed. The size is the full extent: width 1 at
    // x = 3 puts the faces at 2.5 and 3.5.
    GameObject* Wall(const std::string& name, Vector2 at, Vector2 size, bool trigger = false) {
        World::BuildBatch batch(world);
        GameObject* o = world.CreateObject(name);
        o->transform().SetPosition2D(at);
        auto* box = o->AddComponent<BoxCollider2D>();
        box->size = size;
        box->isTrigger = trigger;
        o->AddComponent<ContactLog>()->log = &log;
        return o;
    }
    // Sorted: which side of a pair hears first is Box2D's (fixed) choice.
    std::vector<std::string> Matching(const std::string& part) const {
        // The part may match anywhere in an entry, so colons matter: ":enter:" does not pick up
        // "ball:tenter:zone", and "ghost:" finds only what ghost itself heard.
        std::vector<std::string> out;
        for (auto& l : log)
            if (l.find(part) != std::string::npos) out.push_back(l);
        std::sort(out.begin(), out.end());
        return out;
    }
};

TEST_F(Physics2DTest, BodyMovesItsTransformAndScriptsMoveTheBody) {
    GameObject* b = Ball("ball", {0, 0}, {3, 0});
    world.RunSeconds(1);
    EXPECT_NEAR(b->transform().position().x, 3, 0.1);
    b->transform().SetPosition2D({-10, 5});
    world.Frames(2);  // at least one physics step
    // The bound leaves room for the ball's own speed of 3 during the two frames; a lost teleport
    // would leave x near 3.
    EXPECT_LT(b->transform().position().x, -9.5f) << "a teleport by script is kept";
    // Read from the body rather than the transform, to show that the new position reached the
    // physics side.
    EXPECT_NEAR(b->GetComponent<Rigidbody2D>()->position().y, 5, 1e-4);
}

TEST_F(Physics2DTest, CollisionEnterAndExitOncePerPairOnBothSidesWithContacts) {
    Ball("ball", {0, 0}, {5, 0});
    auto* wall = Wall("wall", {3, 0}, {1, 10})->GetComponent<Collider2D>();
    wall->bounciness = 1;
    // The collider was already built by Wall, so the changed bounciness is followed by a refresh,
    // as is isTrigger in the raycast test.
    wall->Refresh();
    // The ball's edge meets the wall's face at 2.5 when its centre is at 2, after about 0.4 s,
    // which leaves ample time to bounce away and log the exit.
    world.RunSeconds(1.5);
    EXPECT_EQ(Matching(":enter:"), (std::vector<std::string>{"ball:enter:wall", "wall:enter:ball"}));
    EXPECT_EQ(Matching(":exit:"), (std::vector<std::string>{"ball:exit:wall", "wall:exit:ball"}))
        << "the ball bounces off";
    auto& c = world.Find("ball")->GetComponent<ContactLog>()->enters.at(0);
    ASSERT_FALSE(c.contacts.empty());
    EXPECT_NEAR(c.contacts[0].point.x, 2.5, 0.05);
    EXPECT_NEAR(c.contacts[0].normal.x, -1, 1e-3) << "points from the wall towards the ball";
    // Other minus own velocity: 0 - 5 = -5, with some slack.
    EXPECT_LT(c.relativeVelocity.x, -4) << "the wall approaches at the ball's speed, seen from the ball";
    // In a callback, otherCollider is the receiver's own collider, while gameObject is the object
    // it met.
    EXPECT_EQ(c.otherCollider, world.Find("ball")->GetComponent<Collider2D>());
}

TEST_F(Physics2DTest, TriggerEnterStayExitOncePerStep) {
    Ball("ball", {0, 0}, {4, 0}, 0.25f);
    Wall("zone", {2, 0}, {1, 4}, true);
    world.RunSeconds(2);
    EXPECT_EQ(Matching("tenter"), (std::vector<std::string>{"ball:tenter:zone", "zone:tenter:ball"}));
    EXPECT_EQ(Matching("texit"), (std::vector<std::string>{"ball:texit:zone", "zone:texit:ball"}));
    // Overlapping 1.5 units at 4 units/s is about 0.375 s, i.e. ~18 steps of 0.02 s; stay starts the step after enter.
    auto stays = Matching("ball:tstay");
    // The overlap length is the zone's width of 1 plus the ball's diameter of 0.5. That gives
    // 18.75 steps, and the range allows for where the step boundaries fall.
    EXPECT_GE(stays.size(), 16u);
    EXPECT_LE(stays.size(), 19u);
    EXPECT_EQ(world.Find("ball")->transform().position().x > 7, true) << "a trigger does not stop the ball";
}

TEST_F(Physics2DTest, DeactivatingInsideATriggerSendsExit) {
    GameObject* ball = Ball("ball", {2, 0}, {0, 0}, 0.25f);
    Wall("zone", {2, 0}, {2, 2}, true);
    // The ball starts inside the zone, and these frames let the overlap register; without an enter
    // there would be no exit to send.
    world.Frames(3);
    ball->SetActive(false);
    world.Frames(3);
    EXPECT_EQ(Matching("zone:texit"), (std::vector<std::string>{"zone:texit:ball"}));
}

TEST_F(Physics2DTest, DestroyingTheOtherInsideACallbackIsSafe) {
    GameObject* ball = Ball("ball", {0, 0}, {5, 0});
    ball->GetComponent<ContactLog>()->destroyOtherOnEnter = true;
    // A Ref tests false once its object is destroyed, whereas a raw pointer could not be checked
    // afterwards.
    Ref<GameObject> wall(Wall("wall", {3, 0}, {1, 10}));
    world.RunSeconds(1);
    EXPECT_FALSE(wall);
    // The hit may have changed the ball's speed before the wall went, so it is set again to drive
    // the ball through the wall's old place.
    ball->GetComponent<Rigidbody2D>()->SetVelocity({5, 0});
    world.RunSeconds(1);
    EXPECT_GT(ball->transform().position().x, 3) << "nothing is left in the way";
}

TEST_F(Physics2DTest, RaycastReportsTheNearestHitInsideTheMask) {
    LayerMask::SetLayerName(8, "Walls");
    GameObject* nearWall = Wall("near", {2, 0}, {1, 1});
    Wall("far", {5, 0}, {1, 1})->layer = 8;
    world.Frame();
    RaycastHit2D all = Physics2D::Raycast({0, 0}, {1, 0}, 10);
    ASSERT_TRUE(all);
    EXPECT_EQ(all.collider, nearWall->GetComponent<Collider2D>());
    // The near wall is 1 wide and centred at 2, so its face is at 1.5; the ray of length 1.4 below
    // therefore just misses it.
    EXPECT_NEAR(all.distance, 1.5, 1e-4);
    EXPECT_NEAR(all.normal.x, -1, 1e-4);
    RaycastHit2D walls = Physics2D::Raycast({0, 0}, {1, 0}, 10, LayerMask::GetMask({"Walls"}));
    ASSERT_TRUE(walls);
    EXPECT_EQ(walls.collider->gameObject().name, "far");
    EXPECT_FALSE(Physics2D::Raycast({0, 0}, {1, 0}, 1.4f)) << "distance limits the ray";
    EXPECT_FALSE(Physics2D::Raycast({0, 0}, {0, 0}, 10)) << "no direction, no hit";
    EXPECT_EQ(Physics2D::RaycastAll({0, 0}, {1, 0}, 10).size(), 2u);
    nearWall->GetComponent<Collider2D>()->isTrigger = true;
    nearWall->GetComponent<Collider2D>()->Refresh();
    // With the near wall now a trigger and triggers left out of queries, the same ray passes
    // through it and reports the far one.
    Physics2D::SetQueriesHitTriggers(false);
    EXPECT_EQ(Physics2D::Raycast({0, 0}, {1, 0}, 10).collider->gameObject().name, "far");
}

TEST_F(Physics2DTest, OverlapsAndTheLayerMatrix) {
    GameObject* a = Wall("a", {0, 0}, {1, 1});
    Wall("b", {3, 0}, {1, 1});
    world.Frame();
    EXPECT_EQ(Physics2D::OverlapPoint({0.2f, 0.2f}), a->GetComponent<Collider2D>());
    EXPECT_EQ(Physics2D::OverlapPoint({1.5f, 0}), nullptr);
    // The facing sides are at 0.5 and 2.5, each 1 unit from the centre at 1.5, so radius 1.1
    // reaches both boxes and 0.9 reaches neither.
    EXPECT_EQ(Physics2D::OverlapCircleAll({1.5f, 0}, 1.1f).size(), 2u);
    EXPECT_EQ(Physics2D::OverlapCircleAll({1.5f, 0}, 0.9f).size(), 0u);

    GameObject* ghost = Ball("ghost", {-3, 0}, {5, 0});
    ghost->layer = 9;
    // Set before the ghost's first step. Its edge starts 2 units short of box a, so a collision
    // would otherwise come after 0.4 s; unhindered, it reaches x = 2 in one second.
    Physics2D::IgnoreLayerCollision(9, 0);
    world.RunSeconds(1);
    EXPECT_GT(ghost->transform().position().x, 1) << "layers 9 and 0 pass through each other";
    EXPECT_TRUE(Matching("ghost:").empty());
}

TEST_F(Physics2DTest, MassIsTheBodysAndImpulsesFollowIt) {
    GameObject* heavy = Ball("heavy", {0, 0}, {0, 0});
    heavy->GetComponent<Rigidbody2D>()->SetMass(4);
    heavy->GetComponent<Rigidbody2D>()->AddForce({8, 0}, ForceMode2D::Impulse);
    // An impulse changes velocity by impulse over mass, 8 / 4 = 2. No step runs in between, so the
    // change must show at once, and the mass must be set before the push.
    EXPECT_NEAR(heavy->GetComponent<Rigidbody2D>()->velocity().x, 2, 1e-4);
}

}  // namespace
}  // namespace jv
