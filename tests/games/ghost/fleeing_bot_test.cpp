// The fleeing bot figure on its own: a figure, one ghost, no walls.
#include <gtest/gtest.h>

#include <cmath>

#include "games/ghost/flee.h"
#include "games/ghost/flee_unit.h"
#include "games/ghost/steering_basics.h"
#include "platform/engine/animation.h"
#include "platform/engine/game_object.h"
#include "platform/physics2d/physics2d.h"
#include "platform/sense/sense.h"
#include "platform/steering/steering_body.h"
#include "tests/support/scene_fixture.h"

namespace jv {
namespace {

constexpr int kGhostLayer = 11;

class FleeingBotTest : public test::SceneFixture {
protected:
    void Build(Vector2 figureAt, bool withGhost, Vector2 ghostAt, bool moving = true) {
        World::BuildBatch batch(world);
        figure_ = CreateObject("PlayerBlue");
        figure_->tag = "Player";
        figure_->transform().SetPosition(figureAt);
        auto* rb = figure_->AddComponent<Rigidbody2D>();
        rb->SetGravityScale(0);
        rb->SetFreezeRotation(true);
        figure_->AddComponent<CircleCollider2D>()->radius = 0.35f;
        anim_ = figure_->AddComponent<Animation>();
        auto* sense = figure_->AddComponent<ObjectSense>();
        sense->checkRadius = 20;
        sense->CheckLayers = 1 << kGhostLayer;
        figure_->AddComponent<SteeringBody>();
        steering_ = figure_->AddComponent<SteeringBasics>();
        steering_->IsSMove = moving;
        flee_ = figure_->AddComponent<Flee>();
        figure_->AddComponent<FleeUnit>();
        if (withGhost) {
            GameObject* ghost = CreateObject("Ghost");
            ghost->layer = kGhostLayer;
            ghost->transform().SetPosition(ghostAt);
            ghost->AddComponent<CircleCollider2D>()->isTrigger = true;
        }
    }
    Vector2 At() const { return figure_->transform().position2D(); }
    Vector2 Velocity() const { return figure_->GetComponent<Rigidbody2D>()->velocity(); }

    Ref<GameObject> figure_;
    Ref<Animation> anim_;
    Ref<SteeringBasics> steering_;
    Ref<Flee> flee_;
};

TEST_F(FleeingBotTest, StandsStillUntilItsSensorHasSeenAGhost) {
    Build({2, 1}, false, {});
    Seconds(1.0);
    EXPECT_NEAR(At().x, 2, 1e-4);
    EXPECT_NEAR(At().y, 1, 1e-4);
}

// Within 3.5 units it only flees: straight away from the point 1.5 times as
// far out as the ghost, up to 3.5 units/s, with no pull toward the middle.
TEST_F(FleeingBotTest, ANearGhostIsFledAtFullSpeedWithNoDrift) {
    // Ghost at (2, 2): the point fled from is (3, 3), 2 units below the figure.
    Build({3, 5}, true, {2, 2});
    Seconds(0.3);
    Vector2 v = Velocity();
    EXPECT_NEAR(v.x, 0, 0.05f);
    EXPECT_GT(v.y, 0) << "away from (3, 3)";
    EXPECT_NEAR(v.magnitude(), 3.0f, 0.25f) << "10 units/s^2 for about 0.3 s";
    EXPECT_EQ(flee_->Timer, 0) << "still within panicDist";
    Seconds(0.2);
    EXPECT_NEAR(Velocity().magnitude(), 3.5f, 1e-3f) << "the speed limit";
    EXPECT_NEAR(At().x, 3, 0.02f) << "no drift toward the middle while the ghost is near";
}

// Far from every ghost it still flees, and after half a second it is also
// moved toward the middle of the field.
TEST_F(FleeingBotTest, DriftsTowardTheMiddleWhenNoGhostIsNear) {
    // The point fled from, (5, 6), lies straight above the figure at (5, 0):
    // fleeing is straight down, so any sideways move is the drift.
    Build({5, 0}, true, {5.0f / 1.5f, 4.0f});
    Seconds(0.4);
    EXPECT_NEAR(At().x, 5, 1e-3f) << "under 0.5 s: flee only";
    Seconds(1.0);
    // About 0.9 s of drift at 1.5 to 3 units/s, partly sideways.
    EXPECT_LT(At().x, 4.0f) << "at least half the base speed of 3 toward the middle";
    EXPECT_GT(At().x, 5 - 3.0f * 0.9f) << "at most the base speed";
}

// With IsSMove clear the figure shows its stopped pose and its velocity is
// left as it was; nothing walks it toward the middle either.
TEST_F(FleeingBotTest, StoppedFigureKeepsItsVelocityAndStandsPosed) {
    Build({5, 0}, true, {5.0f / 1.5f, 4.0f}, false);
    world.Frame();
    figure_->GetComponent<Rigidbody2D>()->SetVelocity({0.5f, 0});
    Seconds(1.0);
    EXPECT_NEAR(Velocity().x, 0.5f, 1e-4f);
    EXPECT_NEAR(Velocity().y, 0, 1e-4f);
    EXPECT_TRUE(anim_->IsPlaying("PlayerStopAnimation"));
    EXPECT_NEAR(At().y, 0, 1e-4f);
}

}  // namespace
}  // namespace jv
