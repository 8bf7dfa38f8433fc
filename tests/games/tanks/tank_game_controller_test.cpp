#include "games/tanks/tank_game_controller.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <set>
#include <vector>

#include "games/tanks/boolet_script.h"
#include "games/tanks/closing_arena.h"
#include "games/tanks/track_marks.h"
#include "tests/games/tanks/tank_fixture.h"

namespace jv {
namespace {

class TankMatchTest : public test::TankFixture {
protected:
    TankGameController& Classic() { return *world.FindObjectOfType<TankGameController>(); }
    void NoPlanes() { Classic().RandomTimer = 1e9f; }
};

TEST_F(TankMatchTest, BulletPassesItsShooterAndSiblingAndLeavesOneWreckOfItsTarget) {
    Play("TankTest", 2, 0, /*cups=*/1);
    Release();
    NoPlanes();
    Place(0, {-3.5f, 0}, 0);
    Place(1, {3.0f, 0}, 180);
    // Blue drives a little towards Red, laying tracks (and lets go without
    // a bullet, so the release fires nothing back).
    Send(InputEvent::Kind::Press, 1);
    world.RunSeconds(0.4);
    Tank(1)->BulletCount = 0;
    Send(InputEvent::Kind::Release, 1);
    world.Frame();
    GameObject& blue = TankObject(1);
    Ref<GameObject> blueRef = &blue;
    std::vector<Ref<GameObject>> trails(Tank(1)->Trails.begin(), Tank(1)->Trails.end());

    // One of Red's shots starts on Red itself, another on the one Red's gun
    // fires: they pass through the shooter and each other, and the two
    // that fly together reach Blue in the same step.
    Shot("PlayerRed", TankObject(0).transform().position2D(), 0);
    Tap(0);
    Shot("PlayerRed", Tank(0)->BulletTransform->transform().position2D(), 0);
    EXPECT_EQ(Count<BooletScript>("PlayerRed"), 3);
    world.RunSeconds(0.6);

    EXPECT_TRUE(Tank(0));
    EXPECT_FALSE(blueRef);
    EXPECT_EQ(Count("TankBody"), 1);
    EXPECT_EQ(Count("BigExplosion"), 1);
    world.RunSeconds(0.6);
    EXPECT_EQ(Count<BooletScript>("PlayerRed"), 0) << "the last one flew on to the wall";
    for (auto& t : trails) {
        ASSERT_TRUE(t) << "track marks stay on the ground";
        EXPECT_EQ(t->transform().parent(), nullptr);
        EXPECT_GE(t->GetComponent<TrackMarks>()->points().size(), 3u);
    }
    // One hit ends a two-seat match: the winner 3, the loser 0.
    EXPECT_TRUE(Shown("WinRed"));
    EXPECT_EQ(PlayerPrefs::GetInt("RedNewCount"), 3);
    EXPECT_EQ(PlayerPrefs::GetInt("BlueNewCount"), 0);
    EXPECT_EQ(Classic().Names, (std::vector<std::string>{"PlayerBlue"}));
}

TEST_F(TankMatchTest, BulletThatHitsAHazardDestroysItAndItself) {
    Play("TankTest", 2);
    Release();
    NoPlanes();
    ASSERT_EQ(Count("Hazard0"), 1);
    Place(0, {-3.3f, -0.9f}, 0);  // level with the hazard block
    Tap(0);
    world.RunSeconds(0.6);
    EXPECT_EQ(Count("Hazard0"), 0);
    EXPECT_EQ(Count<BooletScript>("PlayerRed"), 0);
    EXPECT_TRUE(Tank(0));
    EXPECT_TRUE(Match().IsStart);
}

TEST_F(TankMatchTest, LastTwoTanksDestroyedInOneFrameTie) {
    for (int cups : {0, 1}) {
        SCOPED_TRACE(cups ? "tournament" : "single match");
        for (int k = 0; k < 4; ++k) PlayerPrefs::SetInt(NewCountKey(k), 9);
        Play("TankTest", 2, 0, cups);
        Release();
        NoPlanes();
        // Each tank's shot lands on the other in the same physics step.
        Shot("PlayerBlue", TankObject(0).transform().position2D(), 0);
        Shot("PlayerRed", TankObject(1).transform().position2D(), 0);
        world.RunSeconds(0.2);
        EXPECT_FALSE(Tank(0));
        EXPECT_FALSE(Tank(1));
        EXPECT_TRUE(Match().IsGameOver);
        EXPECT_TRUE(Shown("GameOverTie"));
        EXPECT_FALSE(Shown("WinRed"));
        EXPECT_FALSE(Shown("WinBlue"));
        EXPECT_EQ(Count("TankBody"), 2);
        for (int k = 0; k < 4; ++k) EXPECT_EQ(PlayerPrefs::GetInt(NewCountKey(k)), 0) << k;
    }
}

TEST_F(TankMatchTest, TankDrivingAtTheEndDrivesOnUntilItsButtonIsReleased) {
    Play("TankTest", 2);
    Release();
    NoPlanes();
    Place(0, {-3.5f, 0}, 0);
    Send(InputEvent::Kind::Press, 0);
    world.Frame();
    Tank(1)->DestroyTank();
    world.Frames(2);
    ASSERT_TRUE(Match().IsGameOver);
    EXPECT_FALSE(Tank(0)->IsSMove);
    const float x = TankObject(0).transform().position().x;
    world.RunSeconds(0.5);
    EXPECT_GT(TankObject(0).transform().position().x, x + 2);
    Send(InputEvent::Kind::Release, 0);
    world.Frame();
    const float stopped = TankObject(0).transform().position().x;
    world.RunSeconds(0.5);
    EXPECT_FLOAT_EQ(TankObject(0).transform().position().x, stopped);
}

TEST_F(TankMatchTest, PlanesComeOnlyWhileTheMatchRuns) {
    Play("TankTest", 2);
    const std::int64_t release = Release();
    std::set<std::uint32_t> seen;
    std::vector<std::int64_t> arrivals;
    bool boxDropped = false;
    int mostPlanes = 0;
    auto watch = [&](double seconds) {
        for (int i = 0; i < static_cast<int>(seconds * 60); ++i) {
            world.Frame();
            for (auto& o : world.objects()) {
                if (o->name == "BonusBox") boxDropped = true;
                if (o->name == "Plane" && seen.insert(o->Generation()).second) arrivals.push_back(world.frameCount());
            }
            mostPlanes = std::max(mostPlanes, Count("Plane"));
        }
    };
    // The tanks sit still; keep them clear of the boxes.
    Place(0, {-3.3f, -1.5f}, 90);
    Place(1, {3.3f, 1.5f}, -90);
    watch(45);
    ASSERT_GE(arrivals.size(), 3u);
    const double first = static_cast<double>(arrivals[0] - release) / 60;
    EXPECT_GE(first, 4.0);
    EXPECT_LE(first, 7.0 + 1.0 / 60);
    for (size_t i = 1; i < arrivals.size(); ++i) {
        const double gap = static_cast<double>(arrivals[i] - arrivals[i - 1]) / 60;
        EXPECT_GE(gap, 13.0);
        EXPECT_LE(gap, 18.0 + 1.0 / 60);
    }
    EXPECT_TRUE(boxDropped) << "a plane drops a box past each drop marker";
    EXPECT_EQ(mostPlanes, 1) << "each plane is gone at the far side before the next comes";

    Tank(1)->DestroyTank();
    world.Frames(2);
    ASSERT_TRUE(Match().IsGameOver);
    const size_t atEnd = arrivals.size();
    watch(40);
    EXPECT_EQ(arrivals.size(), atEnd);
}


// Two idle tanks never meet: 90 s after the release a frame closes in from
// the arena's edge and takes out the tanks it passes, so the match ends.
TEST_F(TankMatchTest, SuddenDeathFrameClosesInAfterNinetySeconds) {
    Play("TankTest", 2);
    const std::int64_t release = Release();
    world.FindObjectOfType<TankGameController>()->RandomTimer = 1e9f;
    for (int seat : {0, 1}) Tank(seat)->Speed = 0;
    while (world.frameCount() < release + 89 * 60) world.Frame();
    EXPECT_FALSE(Shown("ClosingFrame"));
    EXPECT_EQ(Match().ListNumber, 2);
    world.Frames(2 * 60);
    EXPECT_TRUE(Shown("ClosingFrame"));
    while (!Match().IsGameOver && world.frameCount() < release + 140 * 60) world.Frame();
    EXPECT_TRUE(Match().IsGameOver);
    EXPECT_LE(world.frameCount() - release, (ClosingArena::kStartAfter + ClosingArena::kCloseSeconds) * 60 + 2);
}

}  // namespace
}  // namespace jv
