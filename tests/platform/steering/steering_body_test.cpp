#include "platform/steering/steering_body.h"

#include <gtest/gtest.h>

#include "platform/engine/game_object.h"
#include "tests/support/scene_fixture.h"

namespace jv {
namespace {

class SteeringBodyTest : public test::SceneFixture {};

// The wrapper reads and writes the 2D body it sits beside, and the facing
// it sets reads back at once (the steering turns from it in the same step).
TEST_F(SteeringBodyTest, ReadsAndWritesTheBodysVelocityAndFacing) {
    GameObject* o = CreateObject("Figure");
    auto* rb = o->AddComponent<Rigidbody2D>();
    rb->SetGravityScale(0);
    o->AddComponent<CircleCollider2D>();
    auto* wrapper = o->AddComponent<SteeringBody>();
    world.Frame();

    wrapper->SetVelocity({2, -1, 0});
    EXPECT_FLOAT_EQ(rb->velocity().x, 2);
    EXPECT_FLOAT_EQ(rb->velocity().y, -1);
    Seconds(0.5);
    EXPECT_NEAR(wrapper->position().x, 1.0f, 0.05f) << "the body moved with the velocity set";
    EXPECT_FLOAT_EQ(wrapper->velocity().x, rb->velocity().x);

    wrapper->SetRotation(135);
    EXPECT_NEAR(wrapper->rotationInDegrees(), 135, 1e-3);
    EXPECT_NEAR(o->transform().angle2D(), 135, 1e-3);
}

}  // namespace
}  // namespace jv
