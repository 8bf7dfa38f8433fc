/*
 * Puts objects around a sensor, runs the world for a few frames and checks which target the sensor
 * then holds. The fixture loads an empty scene and adds one Sense of radius 2 at the start, and
 * Ball supplies the 2D targets. Results show up only through stepping: a test moves, adds or
 * destroys objects, calls Frames, then reads Puck or Colliders. Later tests swap the 2D search for
 * a stub and check the distance ordering by itself.
 */
#include "platform/sense/sense.h"

#include <gtest/gtest.h>

#include "platform/engine/game_object.h"
#include "platform/physics2d/physics2d.h"
#include "tests/support/scene_fixture.h"

namespace jv {
namespace {

// Passing false for withBody gives a collider with no Rigidbody2D, which a search can find but
// Sense must not report as Puck.
GameObject* Ball(const std::string& name, Vector2 at, bool withBody = true, int layer = 0) {
    World::BuildBatch batch(World::Current());  // the radius is in before the shape is built
    GameObject* o = CreateObject(name);
    o->layer = layer;
    o->transform().SetPosition(at);
    // Without gravity the ball stays where the test put it while frames run, so the distances
    // below hold.
    if (withBody) o->AddComponent<Rigidbody2D>()->SetGravityScale(0);
    o->AddComponent<CircleCollider2D>()->radius = 0.2f;
    return o;
}

class SenseTest : public test::SceneFixture {
protected:
    SenseTest() {
        world.RegisterScene("Empty", [] {});
        Load("Empty");
        sensorObject = CreateObject("Sensor");
        sense = sensorObject->AddComponent<Sense>();
        sense->checkRadius = 2;
    }
    GameObject* sensorObject = nullptr;
    Sense* sense = nullptr;
};

TEST_F(SenseTest, NothingInRangeKeepsTheLastPuckUntilItIsDestroyed) {
    world.Frames(2);
    EXPECT_FALSE(sense->Puck) << "none at the very start";

    GameObject* ball = Ball("Ball", {1, 0});
    world.Frames(2);
    ASSERT_TRUE(sense->Puck);
    EXPECT_EQ(&sense->Puck->gameObject(), ball);

    // Distance 8 against a check radius of 2, so the search comes back empty.
    ball->transform().SetPosition({8, 0});  // out of range
    world.Frames(3);
    EXPECT_TRUE(sense->Puck) << "an empty search never clears what was seen";
    EXPECT_EQ(&sense->Puck->gameObject(), ball);

    world.Destroy(ball);
    world.Frames(2);
    EXPECT_FALSE(sense->Puck) << "a destroyed target tests false";
}

// The nearest collider is picked first and its body looked up afterwards. A bodiless nearest hit
// therefore empties Puck, unlike a search that finds nothing, which keeps the old one.
TEST_F(SenseTest, NearestWinsAndItsObjectMustCarryTheBody) {
    Ball("Far", {1.5f, 0});
    GameObject* near = Ball("Near", {0, -0.8f});
    world.Frames(2);
    ASSERT_TRUE(sense->Puck);
    EXPECT_EQ(&sense->Puck->gameObject(), near);

    // A nearer collider without a body of its own: no Puck, though the far one has a body.
    Ball("Post", {0.4f, 0}, false);
    world.Frames(2);
    EXPECT_FALSE(sense->Puck);

    // Nor does a collider whose body sits on its parent count.
    {
        // The bumper ends up about 0.14 from the sensor, nearer than Post at 0.4, so it is the hit
        // that decides. Were the parent's body accepted, Puck would be set.
        World::BuildBatch batch(world);
        GameObject* parent = CreateObject("Car");
        parent->transform().SetPosition({0.1f, 0.1f});
        parent->AddComponent<Rigidbody2D>()->SetGravityScale(0);
        GameObject* child = CreateObject("Bumper", parent);
        child->AddComponent<CircleCollider2D>()->radius = 0.1f;
    }
    world.Frames(2);
    EXPECT_FALSE(sense->Puck);
}

TEST_F(SenseTest, OnlyTheCheckedLayersAreSearched) {
    // CheckLayers is a bit mask, so layer 9 is bit 9. The layer 0 ball is nearer, at 0.5 against
    // 1.5, and would win if the mask were ignored.
    sense->CheckLayers = 1 << 9;
    Ball("Wrong", {0.5f, 0}, true, 0);
    GameObject* right = Ball("Right", {1.5f, 0}, true, 9);
    world.Frames(2);
    ASSERT_TRUE(sense->Puck);
    EXPECT_EQ(&sense->Puck->gameObject(), right);
}

TEST_F(SenseTest, ObjectSensorKeepsTheWholeListNearestFirst) {
    auto* objects = sensorObject->AddComponent<ObjectSense>();
    objects->checkRadius = 3;
    // Distances are 2, 1 and 2.5, all within radius 3, and the creation order differs from the
    // expected order a, b, c.
    GameObject* b = Ball("B", {2, 0});
    GameObject* a = Ball("A", {0, 1}, false);
    GameObject* c = Ball("C", {-2.5f, 0});
    world.Frames(2);
    ASSERT_EQ(objects->Colliders.size(), 3u);
    EXPECT_EQ(&objects->Colliders[0]->gameObject(), a);
    EXPECT_EQ(&objects->Colliders[1]->gameObject(), b);
    EXPECT_EQ(&objects->Colliders[2]->gameObject(), c);
    EXPECT_EQ(objects->Puck.get(), a) << "the object sensor hands out objects, body or not";

    // All three leave the range together: the list empties, yet Puck keeps the last object found.
    for (GameObject* o : {a, b, c}) o->transform().SetPosition({20, 20});
    world.Frames(2);
    EXPECT_TRUE(objects->Colliders.empty()) << "the list is the last search's";
    EXPECT_EQ(objects->Puck.get(), a);
}

// Stands for a collider of another physics: all the sensor needs is its transform.
struct Marker : Component {};

// A 3D game plugs in its own search; the sensor sorts and keeps what it returns.
class FixedSearch : public SenseSearch {
public:
    std::vector<Component*> found;
    // Mutable because Overlap is const but has to record what it was asked.
    mutable Vector3 askedAt;
    mutable float askedRadius = 0;
    std::vector<Component*> Overlap(Vector3 centre, float radius, int) const override {
        askedAt = centre;
        askedRadius = radius;
        return found;
    }
};

TEST_F(SenseTest, AnotherSearchServesTheSameSensor) {
    // The test keeps its own shared handle, so it can fill in the results and read back the query
    // after the sensor has used it.
    auto search = std::make_shared<FixedSearch>();
    auto* objects = sensorObject->AddComponent<ObjectSense>();
    objects->search = search;
    objects->checkRadius = 4;
    sensorObject->transform().SetPosition({0, 0, 1});
    // Depth counts: the 3D search hands out full positions.
    GameObject* deep = CreateObject("Deep");
    // From the sensor at z = 1 this is 3 away and Close about 1.41. With depth ignored, Deep would
    // be at distance 0 and win.
    deep->transform().SetPosition({0, 0, 4});
    GameObject* close = CreateObject("Close");
    close->transform().SetPosition({1, 1, 1});
    // The farther object is handed over first, so Close becomes Puck only if the sensor sorts the
    // results.
    search->found = {deep->AddComponent<Marker>(), close->AddComponent<Marker>()};
    world.Frames(2);
    EXPECT_EQ(search->askedAt, (Vector3{0, 0, 1}));
    EXPECT_EQ(search->askedRadius, 4);
    ASSERT_EQ(objects->Colliders.size(), 2u);
    EXPECT_EQ(objects->Puck.get(), close);
}

TEST(DistanceComparerTest, OrdersBySquaredDistanceFromTheReference) {
    World w;
    GameObject* ref = w.CreateObject("Ref");
    ref->transform().SetPosition({1, 1, 0});
    auto at = [&](const char* name, Vector3 p) {
        GameObject* o = w.CreateObject(name);
        o->transform().SetPosition(p);
        return o->AddComponent<Marker>();
    };
    Component* a = at("A", {1, 2, 0});   // 1 away
    Component* b = at("B", {3, 1, 0});   // 2 away
    // Ignoring z would put this one at distance 0, ahead of A, and the tie checked below would
    // fail.
    Component* c = at("C", {1, 1, -1});  // 1 away, in depth
    DistanceComparer cmp(*ref);
    EXPECT_LT(cmp.Compare(a, b), 0);
    EXPECT_GT(cmp.Compare(b, a), 0);
    EXPECT_EQ(cmp.Compare(a, c), 0);
}

}  // namespace
}  // namespace jv
