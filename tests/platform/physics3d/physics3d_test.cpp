/*
 * Steps small 3D scenes for a set time and compares what the components heard, where bodies came
 * to rest and what queries return with values worked out by hand. The base fixture loads an empty
 * scene with a gravity of 1 unit/s^2, and its helpers give each object a listener that writes to
 * one shared log, which the tests search by whole lines. A derived fixture sets out three boxes
 * for ray and sphere queries. Objects are made first, then time is run, then results are read,
 * since callbacks and movement come from the steps.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "platform/engine/game_object.h"
#include "platform/physics3d/physics3d.h"
#include "tests/support/scene_fixture.h"

namespace jv {
namespace {

// Writes down every trigger callback it hears, with the other side's name.
class Ear : public Component {
public:
    // Borrowed from the fixture, not owned; while it is null the component stays silent. Lines
    // read own name, event, other name, as in "Water enter Ball", and tests match them letter for
    // letter.
    std::vector<std::string>* log = nullptr;
    void OnTriggerEnter(Collider& other) override { Note("enter", other); }
    void OnTriggerStay(Collider& other) override { Note("stay", other); }
    void OnTriggerExit(Collider& other) override { Note("exit", other); }
    void OnCollisionEnter(const Collision& c) override {
        if (log) log->push_back(gameObject().name + " hit " + c.gameObject->name);
    }

private:
    void Note(const char* what, Collider& other) {
        if (log) log->push_back(gameObject().name + " " + what + " " + other.gameObject().name);
    }
};

// Checks that every contact with the floor points up, out of the floor.
struct NormalEar : Component {
    void OnCollisionEnter(const Collision& c) override {
        // Expectations made inside a callback still count against the running test. They say
        // nothing if no collision happens, so the test must also check that one did.
        EXPECT_FALSE(c.contacts.empty());
        for (const ContactPoint& p : c.contacts) {
            // A unit normal with y above 0.9 leans less than about 26 degrees from upright. The
            // limit on the point's height takes the floor's top to be at y = 0.
            EXPECT_GT(p.normal.y, 0.9f) << gameObject().name;
            EXPECT_LT(p.point.y, 0.05f) << gameObject().name;
        }
    }
};

class Physics3DTest : public test::SceneFixture {
protected:
    Physics3DTest() {
        // Gravity is set by the scene's own setup, so loading "Empty" again brings it back. A pull
        // of 1 keeps the sums below easy to check.
        world.RegisterScene("Empty", [] { Physics::SetGravity({0, -1, 0}); });
        Load("Empty");
    }
    // A ball of radius 0.25 with a rigidbody, logging what it hears. With gravity off it keeps the
    // velocity a test gives it.
    GameObject* Body(const std::string& name, Vector3 at, bool gravity = true) {
        GameObject* o = CreateObject(name);
        o->transform().SetPosition(at);
        auto* rb = o->AddComponent<Rigidbody>();
        rb->SetUseGravity(gravity);
        o->AddComponent<SphereCollider>()->radius = 0.25f;
        o->AddComponent<Ear>()->log = &log;
        return o;
    }
    // A trigger box with no rigidbody of its own. It logs too, so a test can check both sides of a
    // pair.
    GameObject* Volume(const std::string& name, Vector3 at, Vector3 size) {
        GameObject* o = CreateObject(name);
        o->transform().SetPosition(at);
        auto* box = o->AddComponent<BoxCollider>();
        box->size = size;
        box->isTrigger = true;
        o->AddComponent<Ear>()->log = &log;
        return o;
    }
    // Counts lines equal to the whole text, so a second enter for the same pair shows up as 2.
    int Count(const std::string& line) const { return static_cast<int>(std::count(log.begin(), log.end(), line)); }
    std::vector<std::string> log;
};

TEST_F(Physics3DTest, EachStepIsTheEnginesFixedStepUnderTheSceneGravity) {
    GameObject* ball = Body("Ball", {0, 0, 0});
    // 50 steps of 0.02 s at 1 unit/s^2: v = 1, y = -0.02^2 * (1 + ... + 50).
    Seconds(1.0);
    // The margin is just over one step's gain of 0.02, so a step more or less at the end of the
    // second passes. The height is -0.0004 * 1275 = -0.51, and one step there moves the ball about
    // 0.02, inside its margin of 0.03.
    EXPECT_NEAR(ball->GetComponent<Rigidbody>()->velocity().y, -1.0f, 0.021f);
    EXPECT_NEAR(ball->transform().position().y, -0.51f, 0.03f);
}

TEST_F(Physics3DTest, TriggersHearEnterStayAndExitOncePerPairAfterTheStep) {
    Volume("Water", {0, -1, 0}, {4, 1, 4});
    // The ball's bottom meets the volume's top (-0.5) after 1.25 s, its
    // top leaves the bottom (-1.5) after 2.75 s.
    GameObject* ball = Body("Ball", {0, 1, 0}, false);
    ball->GetComponent<Rigidbody>()->SetVelocity({0, -1, 0});
    Seconds(1.0);
    EXPECT_EQ(Count("Water enter Ball"), 0) << "still above";
    // Now at 1.5 s, a quarter second after first contact and well before the ball leaves.
    Seconds(0.5);
    EXPECT_EQ(Count("Water enter Ball"), 1);
    EXPECT_EQ(Count("Ball enter Water"), 1);
    EXPECT_GE(Count("Water stay Ball"), 1);
    // Now at 3.5 s, past the exit at 2.75 s. The enter count must still be 1, since staying inside
    // must not count as entering again.
    Seconds(2.0);
    EXPECT_EQ(Count("Water enter Ball"), 1);
    EXPECT_EQ(Count("Water exit Ball"), 1);
    EXPECT_EQ(Count("Ball exit Water"), 1);
    const size_t told = log.size();
    Seconds(0.5);
    EXPECT_EQ(log.size(), told) << "nothing after the pair parted";
}

TEST_F(Physics3DTest, ADisabledVolumeLetsGoAndSolidBodiesCollide) {
    GameObject* water = Volume("Water", {0, 0, 0}, {2, 2, 2});
    Body("Ball", {0, 0, 0}, false);
    Seconds(0.1);
    ASSERT_EQ(Count("Water enter Ball"), 1);
    // The volume vanishes around a ball that hasn't moved, so the exit must come from the
    // switching off and not from the pair drifting apart.
    water->SetActive(false);
    Seconds(0.1);
    EXPECT_EQ(Count("Ball exit Water"), 1);

    GameObject* floor = CreateObject("Floor");
    // The floor's top is at -1 + 0.5 = -0.5, so the rock rests with its centre at -0.25. It falls
    // 0.75 units, which takes about 1.22 s at this gravity, inside the 2 s given. At x = 5 it
    // stays clear of the first ball.
    floor->transform().SetPosition({5, -1, 0});
    floor->AddComponent<BoxCollider>()->size = {4, 1, 4};
    GameObject* rock = Body("Rock", {5, 0.5f, 0});
    Seconds(2);
    EXPECT_GE(Count("Rock hit Floor"), 1);
    EXPECT_NEAR(rock->transform().position().y, -0.25f, 0.05f) << "resting on the floor";
}


// A trigger box against a box is settled by the boxes' overlap, not by
// contact points: it must enter exactly when the same box against a solid
// one of the same pose is hit. Turned boxes just in reach or just out of it
// of faces, edges and corners, where a test of bounds alone would be wrong.
TEST_F(Physics3DTest, ATriggerBoxEntersExactlyWhenTheSameSolidBoxIsHit) {
    struct Case {
        Vector3 at;
        Vector3 euler;
    };
    // The block reaches 1 from its centre and the probe 0.25, so faces meet at 1.25. Turned 45
    // degrees about z the probe reaches 0.354, so 1.30 touches and 1.45 doesn't. At (1.30, 1.30)
    // turned, the bounds overlap, yet along the diagonal the centre is 1.838 - 1.414 = 0.424 from
    // the block's edge, more than 0.25, so the boxes are apart.
    const Case cases[] = {
        {{1.25f, 0, 0}, {0, 0, 0}},        {{1.40f, 0, 0}, {0, 0, 0}},       {{1.30f, 0, 0}, {0, 0, 45}},
        {{1.45f, 0, 0}, {0, 0, 45}},       {{1.30f, 1.30f, 0}, {0, 0, 45}},  {{1.15f, 1.15f, 0}, {0, 0, 45}},
        {{1.20f, 1.20f, 1.20f}, {0, 0, 0}}, {{1.35f, 1.35f, 1.35f}, {0, 0, 0}}, {{1.30f, 0.9f, 0}, {30, 40, 10}},
        {{1.42f, 0.9f, 0}, {30, 40, 10}},  {{0.9f, 1.36f, 1.1f}, {45, 0, 45}}, {{0.9f, 1.50f, 1.1f}, {45, 0, 45}},
        {{0, 0, 0}, {10, 20, 30}},         {{1.0f, 1.0f, 1.0f}, {35, 45, 0}}, {{1.55f, 1.55f, 0.3f}, {35, 45, 0}},
    };
    // Whether the probe hears of the block on the first step.
    auto touches = [&](const Case& c, bool trigger) {
        Load("Empty");
        // The log belongs to the fixture and outlives the scene, so lines from the previous try
        // would otherwise answer for this one.
        log.clear();
        GameObject* block = CreateObject("Block");
        auto* box = block->AddComponent<BoxCollider>();
        box->size = {2, 2, 2};
        box->isTrigger = trigger;
        GameObject* probe = CreateObject("Probe");
        probe->transform().SetPosition(c.at);
        probe->transform().SetRotation(Quaternion::Euler(c.euler));
        probe->AddComponent<Rigidbody>()->SetUseGravity(false);
        probe->AddComponent<BoxCollider>()->size = {0.5f, 0.5f, 0.5f};
        probe->AddComponent<Ear>()->log = &log;
        // Long enough for one step of 0.02 s and too short for a second, so a solid probe pushed
        // or turned by the first contact can't alter the answer.
        Seconds(0.03);
        return !log.empty() && log.front() == (trigger ? "Probe enter Block" : "Probe hit Block");
    };
    int entered = 0;
    for (const Case& c : cases) {
        const bool trigger = touches(c, true);
        EXPECT_EQ(trigger, touches(c, false)) << "probe at " << c.at.x << " " << c.at.y << " " << c.at.z;
        entered += trigger;
    }
    // If every case touched or every case missed, the two kinds would agree without proving much.
    // Of the 15 cases, between 4 and 11 must enter.
    EXPECT_GT(entered, 3) << "cases on both sides of the line";
    EXPECT_LT(entered, static_cast<int>(std::size(cases)) - 3);
}

// Three boxes along x on layers 0, 1 and 2, the middle one a trigger.
class Physics3DQueryTest : public Physics3DTest {
protected:
    Physics3DQueryTest() {
        for (int i = 0; i < 3; ++i) {
            GameObject* o = CreateObject("Box" + std::to_string(i));
            o->layer = i;
            // Centres at x = 2, 4 and 6; the expected hits below put the first box's near face at
            // 1.5.
            o->transform().SetPosition({2.0f + 2.0f * i, 0, 0});
            auto* box = o->AddComponent<BoxCollider>();
            box->isTrigger = i == 1;
        }
        // One step runs before any query, so the queries see the boxes after the world has
        // stepped.
        Seconds(0.02);
    }
    // Sorted by name, so the tests don't depend on the order in which the overlap reports
    // colliders.
    static std::vector<std::string> Names(const std::vector<Collider*>& cs) {
        std::vector<std::string> out;
        for (Collider* c : cs) out.push_back(c->gameObject().name);
        std::sort(out.begin(), out.end());
        return out;
    }
};

TEST_F(Physics3DQueryTest, RaysReportTheNearestHitOnTheMaskWithPointAndNormal) {
    struct Case {
        int mask;
        bool triggers;
        const char* nearest;  // "" for a miss
        size_t all;
    };
    // The mask ~1 clears bit 0 and drops Box0. Leaving triggers out as well drops Box1, so the
    // nearest becomes Box2. The fourth row asks for the trigger's layer while refusing triggers,
    // and so finds nothing.
    const Case cases[] = {
        {~0, true, "Box0", 3},
        {~1, true, "Box1", 2},
        {~1, false, "Box2", 1},
        {1 << 1, false, "", 0},
        {1 << 2, true, "Box2", 1},
    };
    for (const Case& c : cases) {
        RaycastHit hit = Physics::Raycast({0, 0, 0}, {1, 0, 0}, 100, c.mask, c.triggers);
        // The name's branch makes the whole expression a std::string, so this compares text and
        // not pointers.
        EXPECT_EQ(hit ? hit.collider->gameObject().name : "", c.nearest) << c.mask;
        EXPECT_EQ(Physics::RaycastAll({0, 0, 0}, {1, 0, 0}, 100, c.mask, c.triggers).size(), c.all) << c.mask;
    }
    // The direction has length 2, yet the distance must be 1.5 in world units, not 0.75 in
    // multiples of the direction.
    RaycastHit hit = Physics::Raycast({0, 0, 0}, {2, 0, 0});
    ASSERT_TRUE(hit);
    EXPECT_NEAR(hit.point.x, 1.5f, 1e-3f);
    EXPECT_NEAR(hit.distance, 1.5f, 1e-3f);
    EXPECT_NEAR(hit.normal.x, -1.0f, 1e-3f);
    EXPECT_FALSE(Physics::Raycast({0, 0, 0}, {1, 0, 0}, 1.4f)) << "too short";
    EXPECT_FALSE(Physics::Raycast({0, 0, 0}, {-1, 0, 0})) << "wrong way";
}

TEST_F(Physics3DQueryTest, SpheresFindWhatTheyOverlapOnTheMask) {
    using V = std::vector<std::string>;
    EXPECT_EQ(Names(Physics::OverlapSphere({0, 0, 0}, 1.4f)), V{});
    EXPECT_EQ(Names(Physics::OverlapSphere({0, 0, 0}, 1.6f)), V{"Box0"});
    // This sphere spans x from 2.4 to 5.6, reaching just past Box0's far face at 2.5 and Box2's
    // near face at 5.5.
    EXPECT_EQ(Names(Physics::OverlapSphere({4, 0, 0}, 1.6f)), (V{"Box0", "Box1", "Box2"}));
    EXPECT_EQ(Names(Physics::OverlapSphere({4, 0, 0}, 1.6f, ~1)), (V{"Box1", "Box2"}));
    EXPECT_EQ(Names(Physics::OverlapSphere({4, 0, 0}, 1.6f, ~0, false)), (V{"Box0", "Box2"}));
}

TEST_F(Physics3DQueryTest, QueriesSeeABodyWhereTheLastStepLeftIt) {
    GameObject* ball = Body("Ball", {0, 5, 0}, false);
    ball->GetComponent<Rigidbody>()->SetVelocity({0, -10, 0});
    Seconds(0.5);  // now about y = 0
    // The ball moves 0.2 per step, so the margin allows for one step more or less. Even then it
    // overlaps the sphere below, which finds it up to 0.5 + 0.25 from the origin.
    ASSERT_NEAR(ball->transform().position().y, 0.0f, 0.25f);
    auto near = Names(Physics::OverlapSphere({0, 0, 0}, 0.5f));
    EXPECT_EQ(near, std::vector<std::string>{"Ball"});
    RaycastHit hit = Physics::Raycast({0, -3, 0}, {0, 1, 0});
    ASSERT_TRUE(hit);
    EXPECT_EQ(hit.collider->gameObject().name, "Ball");
    EXPECT_EQ(hit.rigidbody(), ball->GetComponent<Rigidbody>());
}

TEST_F(Physics3DTest, CapsulesStandOnTheirLengthAndReportContactsWithNormals) {
    GameObject* floor = CreateObject("Floor");
    // Puts the floor's top at y = 0, the height NormalEar measures contact points against.
    floor->transform().SetPosition({0, -0.5f, 0});
    floor->AddComponent<BoxCollider>()->size = {10, 1, 10};
    const int axes[] = {0, 1, 2};
    for (int dir : axes) {
        GameObject* o = CreateObject("Capsule" + std::to_string(dir));
        // The capsules stand at x = -3, 0 and 3. Each is 2 long in all, so the one lying along x
        // spans -4 to -2 and stays clear of its neighbour.
        o->transform().SetPosition({3.0f * dir - 3, 3, 0});
        o->AddComponent<Rigidbody>()->SetAngularDrag(5);
        auto* cap = o->AddComponent<CapsuleCollider>();
        cap->radius = 0.25f;
        cap->height = 2;
        cap->direction = dir;
        o->AddComponent<Ear>()->log = &log;
        o->AddComponent<NormalEar>();
    }
    // A lying capsule has the farthest to fall, 3 - 0.25 = 2.75 units, which takes about 2.35 s;
    // the rest is time to settle.
    Seconds(4);
    for (int dir : axes) {
        GameObject* o = world.Find("Capsule" + std::to_string(dir));
        ASSERT_NE(o, nullptr);
        EXPECT_GE(Count("Capsule" + std::to_string(dir) + " hit Floor"), 1);
        // Lying capsules rest on their radius; the upright one on its half height.
        EXPECT_NEAR(o->transform().position().y, dir == 1 ? 1.0f : 0.25f, 0.05f) << dir;
    }
}

// Two boxes joined at their touching faces; the lower one is pushed about hard.
TEST_F(Physics3DTest, JointsHoldTheirBodiesTogetherWithinTheirLimits) {
    for (int kind = 0; kind < 2; ++kind) {
        GameObject* top = CreateObject("Top" + std::to_string(kind));
        top->transform().SetPosition({10.0f * kind, 2, 0});
        // Being kinematic, the upper body isn't moved by the joint's pull, so the lower one swings
        // from a fixed point.
        top->AddComponent<Rigidbody>()->SetKinematic(true);
        top->AddComponent<BoxCollider>()->size = {0.4f, 1, 0.4f};
        GameObject* low = CreateObject("Low" + std::to_string(kind));
        low->transform().SetPosition({10.0f * kind, 1, 0});
        auto* rb = low->AddComponent<Rigidbody>();
        rb->SetUseGravity(false);
        low->AddComponent<BoxCollider>()->size = {0.4f, 1, 0.4f};
        Joint* j = nullptr;
        if (kind == 0) {
            auto* h = low->AddComponent<HingeJoint>();
            h->axis = {0, 0, 1};
            h->SetLimits(-30, 30);
            j = h;
        } else {
            auto* c = low->AddComponent<ConeTwistJoint>();
            c->axis = {0, 1, 0};
            c->swingSpan1 = c->swingSpan2 = 30;
            c->twistSpan = 10;
            j = c;
        }
        // In the lower box's own space this is the middle of its top face, at world y = 1 + 0.5 =
        // 1.5, where the upper box's bottom face lies too. The joint therefore starts with no gap.
        j->anchor = {0, 0.5f, 0};
        j->connectedBody = top->GetComponent<Rigidbody>();
        Seconds(0.04);
        ASSERT_TRUE(j->isBuilt());
        EXPECT_LT(j->Separation(), 1e-3f) << "made at rest";
        float worst = 0, widest = 0;
        for (int step = 0; step < 300; ++step) {
            // The push flips along x every 50 steps and along z every 30. The combined pattern
            // repeats after 300 steps, so the loop runs through it once.
            rb->AddForce({step % 100 < 50 ? 30.0f : -30.0f, 0, step % 60 < 30 ? 20.0f : -20.0f});
            Seconds(0.02);
            worst = std::max(worst, j->Separation());
            Vector3 down = low->transform().rotation() * Vector3{0, -1, 0};
            // The swing is the angle between the box's own down and the world's: at down.y =
            // -0.866 it is 30 degrees. Rounding can carry the value slightly past 1, where acos
            // gives NaN, hence the clamp.
            widest = std::max(widest, std::acos(std::clamp(-down.y, -1.0f, 1.0f)) * kRad2Deg);
        }
        EXPECT_LT(worst, 0.1f) << kind;  // 30 N on 1 kg, against the limits
        EXPECT_LT(widest, 45.0f) << kind << ": swung past its limit";
        EXPECT_GT(widest, 20.0f) << kind << ": it swings";
        if (kind == 0) {
            // The hinge's axis is z, so the box may swing in x and y alone; the push along z must
            // not shift it.
            Vector3 p = low->transform().position();
            EXPECT_NEAR(p.z, 0.0f, 0.05f) << "a hinge turns about its axis only";
        }
        // Taking a side away lets go of the joint; stepping on is safe.
        world.Destroy(top);
        // The joint sits on the lower body, which is still alive, so j can be asked after the
        // steps that follow the upper body's removal.
        Seconds(0.1);
        EXPECT_FALSE(j->isBuilt());
    }
}

}  // namespace
}  // namespace jv
