/*
 * Builds a small pool in the physics world and checks the water's lift, then the spawner that
 * sends drifting pieces. The fixture's constructor registers and loads the scene and runs one
 * frame, so a test starts with the water in place. Tests put bodies in with Drop, advance game
 * time with Seconds, and read the results from transforms, velocities and the buoyancy component's
 * list. The share of a float area under water is checked by direct calls, and the spawner by
 * counting live objects against a timetable.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <string>

#include "games/sea_battle/buoyancy2d.h"
#include "games/sea_battle/floating_object.h"
#include "games/sea_battle/water_spawner.h"
#include "platform/engine/game_object.h"
#include "platform/physics3d/physics3d.h"
#include "tests/support/scene_fixture.h"

namespace jv {
namespace {

constexpr float kWaterTop = 0;  // the volume's top: the water line

class WaterTest : public test::SceneFixture {
protected:
    WaterTest() {
        world.RegisterScene("Pool", [] {
            World::BuildBatch batch(World::Current());
            Physics::SetGravity({0, -1, 0});
            GameObject* volume = CreateObject("WaterVolume");
            // The box is 2 high and centred one below the water line, so it reaches from y = -2 to
            // 0 and from x = -3 to 3.
            volume->transform().SetPosition({0, kWaterTop - 1, 0});
            auto* box = volume->AddComponent<BoxCollider>();
            box->size = {6, 2, 2};
            box->isTrigger = true;
            auto* b = volume->AddComponent<Buoyancy2D>();
            // Twice the weight at full depth: a piece rides half under.
            b->buoyancyFactor = 2 * 0.2f * 0.2f / (0.5f * 0.5f);
        });
        Load("Pool");
        world.Frame();
        buoyancy = Find("WaterVolume")->GetComponent<Buoyancy2D>();
    }
    GameObject* Drop(const std::string& name, float x, float y, bool floats) {
        GameObject* o = CreateObject(name);
        o->transform().SetPosition({x, y, 0});
        auto* rb = o->AddComponent<Rigidbody>();
        rb->SetMass(0.2f);
        rb->SetInPlane(true);
        o->AddComponent<BoxCollider>()->size = {0.5f, 0.5f, 0.5f};
        // The marker's area matches the collider's face. A body without it still falls through the
        // volume but gets no lift.
        if (floats) o->AddComponent<FloatingObject>()->floatingArea = {0.5f, 0.5f, 0};
        return o;
    }
    Buoyancy2D* buoyancy = nullptr;
};

TEST_F(WaterTest, AFloatingBodySettlesAtTheWaterLineAndStaysIn) {
    GameObject* barrel = Drop("Barrel", 0.5f, 1.2f, true);
    GameObject* stone = Drop("Stone", -1.5f, 0.5f, false);
    Seconds(25);
    EXPECT_NEAR(barrel->transform().position().y, kWaterTop, 0.05f) << "half under: lift equals weight";
    EXPECT_LT(barrel->GetComponent<Rigidbody>()->velocity().magnitude(), 0.05f);
    EXPECT_NEAR(barrel->transform().position().x, 0.5f, 0.05f) << "it does not drift out of the volume";
    ASSERT_EQ(buoyancy->objects.size(), 1u);
    EXPECT_EQ(buoyancy->objects[0].get(), barrel);
    EXPECT_LT(stone->transform().position().y, kWaterTop - 3) << "no marker, no lift: it sank through";
}

TEST_F(WaterTest, LeavingTheVolumeStopsTheLiftAtOnce) {
    GameObject* barrel = Drop("Barrel", 0, -0.5f, true);
    Seconds(0.1);
    // The barrel must be listed first, or the empty list below would prove nothing about leaving.
    ASSERT_EQ(buoyancy->objects.size(), 1u);
    // Carried off sideways, out of the water.
    barrel->transform().SetPosition({5, -0.5f, 0});
    Seconds(0.05);
    EXPECT_TRUE(buoyancy->objects.empty());
    const float y = barrel->transform().position().y;
    Seconds(1);
    // Under a gravity of 1, one second of free fall from rest covers about 0.5, so 0.3 leaves some
    // room.
    EXPECT_LT(barrel->transform().position().y, y - 0.3f) << "falling freely";
}

TEST_F(WaterTest, SubmergedShareOfTheFloatArea) {
    struct Row {
        float y, share;
    };
    // A float area one unit high against the water line at 0.
    const Row rows[] = {{0.5f, 0}, {0.9f, 0}, {0, 0.5f}, {-0.5f, 1}, {-3, 1}, {0.25f, 0.25f}};
    // At y = 0.25 the area reaches from -0.25 to 0.75, so a quarter is under. At 0.5 it just
    // touches the line, and past either end the share stays at 0 or 1.
    for (const Row& row : rows) EXPECT_FLOAT_EQ(Buoyancy2D::Submerged(0, row.y, 1), row.share) << row.y;
}

TEST_F(WaterTest, DriftingPiecesComeInWavesAndGoAfterTheirLifetime) {
    GameObject* spawner = CreateObject("WaterSpawner");
    auto* ws = spawner->AddComponent<WaterSpawner>();
    ws->hazard = [](GameObject& o) {
        o.name = "Foam";
        o.AddComponent<WaterMover>()->Speed = 1;
    };
    ws->hazardCount = 3;
    ws->startWait = 1;
    ws->spawnWait = 0.5f;
    // Long enough to keep a second wave out of the 37 s this test runs.
    ws->waveWait = 100;
    auto count = [this] {
        int n = 0;
        for (auto& o : world.objects())
            if (o->name == "Foam" && !o->IsDestroying()) ++n;
        return n;
    };
    const double t0 = world.time();
    // Takes a time counted from t0, not a step, so frame rounding in one wait does not add to the
    // next.
    auto until = [&](double t) { Seconds(t0 + t - world.time()); };
    until(0.95);
    EXPECT_EQ(count(), 0);
    until(1.75);  // released at 1 and 1.5
    EXPECT_EQ(count(), 2);
    until(2.05);
    EXPECT_EQ(count(), 3);
    // The height check below fits the piece released at 1 s: by 11 s it has risen 10, while the
    // second would be at 9.5.
    GameObject* first = Find("Foam");
    ASSERT_NE(first, nullptr);
    until(11);
    EXPECT_EQ(count(), 3) << "the next wave waits";
    EXPECT_NEAR(first->transform().position().y, 10.0f, 0.1f) << "1 unit/s along its up axis for 10 s";
    // Each goes 35 s after it came.
    until(35.95);
    EXPECT_EQ(count(), 3);
    until(36.6);
    // Released at 1, 1.5 and 2, the pieces go at 36, 36.5 and 37, so one is left at 36.6.
    EXPECT_EQ(count(), 1);
    until(37.1);
    EXPECT_EQ(count(), 0);
}

}  // namespace
}  // namespace jv
