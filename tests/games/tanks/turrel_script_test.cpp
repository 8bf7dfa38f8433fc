#include "games/tanks/turrel_script.h"

#include <gtest/gtest.h>

#include <cmath>

#include "games/tanks/boolet_script.h"
#include "tests/games/tanks/tank_fixture.h"

namespace jv {
namespace {

// A turning turret in the middle (Turrel1), out of reach of the spawns,
// and one that fires straight up an empty column (Turrel2).
const char* kTurretArena = R"(
[grid]
########################
#3....................2#
#.................o....#
#...........T..........#
#..o...................#
#......................#
#1..................^.4#
########################
[planes]
from left 5
from right 3
)";

class TurrelTest : public test::TankFixture {
protected:
    TurrelTest() {
        // ASSERT_TRUE returns from the function around it, which works in this void lambda but
        // would not compile directly in a constructor.
        world.RegisterScene("TankTurrets", [] {
            std::string error;
            auto level = TankLevel::Parse("turrets.txt", kTurretArena, false, error);
            ASSERT_TRUE(level) << error;
            BuildTankScene(*level, TankMode::Classic);
        });
    }
    int Lasers(const std::string& turret) { return Count<BooletScript>(turret); }
};

TEST_F(TurrelTest, FixedTurretFiresOnItsClockAndATurningOneTurnsToATankBeforeItsFirstShot) {
    Play("TankTurrets", 2);
    Release();
    world.FindObjectOfType<TankGameController>()->RandomTimer = 1e9f;
    Place(0, TankObject(0).transform().position2D(), 90);
    Place(1, TankObject(1).transform().position2D(), 90);
    int fixedShots = 0, turningShots = 0;
    for (int f = 0; f < 8 * 60; ++f) {
        world.Frame();
        fixedShots = std::max(fixedShots, Lasers("Turrel2"));
        turningShots = std::max(turningShots, Lasers("Turrel1"));
    }
    EXPECT_EQ(fixedShots, 2) << "two lasers at a time, up the empty column";
    EXPECT_EQ(turningShots, 0) << "no tank has come near it";

    // Red comes within range below-left of it: it swings that way and fires
    // once it has had its ShootTime to face Red, not at once the way it faced.
    Ref<GameObject> red = &TankObject(0);
    GameObject* turret = world.Find("Turrel1");
    const Vector2 at = turret->transform().position2D() + Vector2{-2.0f, -1.5f};
    Place(0, at, 90);
    const float aim = std::atan2(-1.5f, -2.0f) * kRad2Deg;
    float before = std::fabs(DeltaAngle(turret->transform().angle2D(), aim));
    turningShots = 0;
    for (int f = 0; f < 60; ++f) {
        world.Frame();
        turningShots = std::max(turningShots, Lasers("Turrel1"));
    }
    EXPECT_LT(std::fabs(DeltaAngle(turret->transform().angle2D(), aim)), before);
    EXPECT_EQ(turningShots, 0) << "still swinging round a second after it saw Red";
    float offWhenFiring = 180;
    for (int f = 0; f < 150 && turningShots == 0; ++f) {
        world.Frame();
        turningShots = std::max(turningShots, Lasers("Turrel1"));
        if (turningShots) offWhenFiring = std::fabs(DeltaAngle(turret->transform().angle2D(), aim));
    }
    EXPECT_EQ(turningShots, 2);
    EXPECT_LT(offWhenFiring, 5.0f) << "its first lasers go at Red";
    world.RunSeconds(9);
    EXPECT_FALSE(red) << "a turret's laser destroys a tank like a bullet";
    EXPECT_TRUE(Shown("WinBlue"));
}

}  // namespace
}  // namespace jv
