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

class Physics3DTest : public test::SceneFixture {
protected:
    Physics3DTest() {
        world.RegisterScene("Empty", [] { Physics::SetGravity({0, -1, 0}); });
        Load("Empty");
    }
    GameObject* Body(const std::string& name, Vector3 at, bool gravity = true) {
        GameObject* o = CreateObject(name);
        o->transform().SetPosition(at);
        auto* rb = o->AddComponent<Rigidbody>();
        rb->SetUseGravity(gravity);
        o->AddComponent<SphereCollider>()->radius = 0.25f;
        o->AddComponent<Ear>()->log = &log;
        return o;
    }
    GameObject* Volume(const std::string& name, Vector3 at, Vector3 size) {
        GameObject* o = CreateObject(name);
        o->transform().SetPosition(at);
        auto* box = o->AddComponent<BoxCollider>();
        box->size = size;
        box->isTrigger = true;
        o->AddComponent<Ear>()->log = &log;
        return o;
    }
    int Count(const std::string& line) const { return static_cast<int>(std::count(log.begin(), log.end(), line)); }
    std::vector<std::string> log;
};

TEST_F(Physics3DTest, EachStepIsTheEnginesFixedStepUnderTheSceneGravity) {
    GameObject* ball = Body("Ball", {0, 0, 0});
    // 50 steps of 0.02 s at 1 unit/s^2: v = 1, y = -0.02^2 * (1 + ... + 50).
    Seconds(1.0);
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
    Seconds(0.5);
    EXPECT_EQ(Count("Water enter Ball"), 1);
    EXPECT_EQ(Count("Ball enter Water"), 1);
    EXPECT_GE(Count("Water stay Ball"), 1);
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
    water->SetActive(false);
    Seconds(0.1);
    EXPECT_EQ(Count("Ball exit Water"), 1);

    GameObject* floor = CreateObject("Floor");
    floor->transform().SetPosition({5, -1, 0});
    floor->AddComponent<BoxCollider>()->size = {4, 1, 4};
    GameObject* rock = Body("Rock", {5, 0.5f, 0});
    Seconds(2);
    EXPECT_GE(Count("Rock hit Floor"), 1);
    EXPECT_NEAR(rock->transform().position().y, -0.25f, 0.05f) << "resting on the floor";
}

}  // namespace
}  // namespace jv
