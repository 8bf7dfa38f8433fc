/*
 * Runs a water surface through simulated frames and follows one splash over time: a dip where the
 * object enters, a ripple that reaches a far point later, and calm at the end. The fixture puts a
 * single surface in an otherwise empty scene. The tests then read its heights and count the drop
 * objects in the world, which appear only when the splash asks for them.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>

#include "platform/engine/game_object.h"
#include "platform/water/water_surface.h"
#include "tests/support/scene_fixture.h"

namespace jv {
namespace {

class WaterSurfaceTest : public test::SceneFixture {
protected:
    WaterSurfaceTest() {
        world.RegisterScene("Empty", [] {});
        Load("Empty");
        GameObject* o = CreateObject("Water");
        water = o->AddComponent<WaterSurface>();
        water->width = 20;
        water->columns = 81;
    }
    int Drops() const {
        int n = 0;
        // Drops already marked for destruction can still be in the object list, so they are left
        // out of the count.
        for (auto& o : world.objects())
            if (o->GetComponent<SplashDrop>() && !o->IsDestroying()) ++n;
        return n;
    }
    // Uses absolute heights, so a dip counts as much as a crest; a flat surface gives exactly 0.
    float Roughness() const {
        float most = 0;
        for (float h : water->heights()) most = std::max(most, std::fabs(h));
        return most;
    }
    WaterSurface* water = nullptr;
};

TEST_F(WaterSurfaceTest, ASplashDipsTheSurfaceRunsAlongItAndDiesAway) {
    world.Frame();
    EXPECT_EQ(Roughness(), 0);
    water->ObjectEnteredWater({-5, 0, 0}, 3, 2, false);
    EXPECT_EQ(Drops(), 0);
    Seconds(0.1);
    EXPECT_LT(water->HeightAt(-5), -0.05f) << "pushed down where it went in";
    EXPECT_LT(std::fabs(water->HeightAt(5)), 1e-3f) << "not yet far off";
    float farthest = 0;
    // Keeps the peak over 120 frames, because the ripple passes by and a single look at the end
    // could miss it.
    for (int i = 0; i < 120; ++i) {
        world.Frame();
        farthest = std::max(farthest, std::fabs(water->HeightAt(5)));
    }
    EXPECT_GT(farthest, 1e-3f) << "the ripple reached 10 units away";
    Seconds(30);
    EXPECT_LT(Roughness(), 1e-3f) << "and the water is calm again";

    water->ObjectEnteredWater({2, 0, 0}, 3, 2, true);
    EXPECT_GT(Drops(), 0) << "drops fly up when asked";
    Seconds(2);
    EXPECT_EQ(Drops(), 0) << "and are gone soon after";
}

}  // namespace
}  // namespace jv
