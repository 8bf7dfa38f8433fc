/*
 * Checks a tank's button, its ammunition and its bonuses in a running world. A test starts a
 * scene, puts Red where its shots have room to fly, then taps or starts a bonus directly and
 * counts what appears. Shots are found by the name of their shooter, and those that have hit
 * something are gone, so a count means shots still in flight. Times are turned into frames at 60 a
 * second.
 */
#include "games/tanks/tank_piece.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <vector>

#include "games/tanks/boolet_script.h"
#include "tests/games/tanks/tank_fixture.h"

namespace jv {
namespace {

class TankPieceTest : public test::TankFixture {
protected:
    // Red and Blue are humans; nothing moves unless a test says so.
    void PlayTwo(const std::string& scene = "TankTest") {
        Play(scene, 2);
        Release();
        // The lookup can come back null in a scene without this controller, such as a deathmatch,
        // so the timer is set when there is one.
        if (auto* classic = world.FindObjectOfType<TankGameController>()) classic->RandomTimer = 1e9f;  // no planes
    }
    // Red low on the left, gun up the open column: shots fly a few frames.
    void AimRedUp() { Place(0, {-3.3f, -1.5f}, 90); }
    int Shots(const std::string& shooter) { return Count<BooletScript>(shooter); }
    // Runs frame by frame: the icons always show the count the frame began
    // with, and the count climbs one every 1.5 s. Returns the counts seen.
    std::vector<int> WatchReload(TankPiece& t, int frames) {
        std::vector<int> seen{t.BulletCount};
        std::int64_t last = -1;
        for (int i = 0; i < frames; ++i) {
            int before = t.BulletCount;
            world.Frame();
            // The count can be below 0 for a bot, and the icons then show none: -2 is clamped to
            // 0.
            EXPECT_EQ(ShownIcons(t), std::clamp(before, 0, 5));
            if (t.BulletCount != before) {
                // The first change has no earlier one to measure from, as the reload may already
                // have been partly through when watching began. From the second on, 1.5 s is 90
                // frames, with one frame allowed for the float timer.
                if (last >= 0) {
                    EXPECT_NEAR(static_cast<double>(world.frameCount() - last), 90.0, 1.0);
                }
                last = world.frameCount();
                seen.push_back(t.BulletCount);
            }
        }
        return seen;
    }
    // Lasers are the shots with a box; bullets are round.
    int Lasers(const std::string& shooter) {
        int n = 0;
        for (auto& o : world.objects())
            n += !o->IsDestroying() && o->name == shooter && o->GetComponent<BooletScript>() &&
                 o->GetComponent<BoxCollider2D>();
        return n;
    }
    GameObject* Box(Vector2 at) {
        return world.Instantiate(
            [](GameObject& o) {
                o.tag = "Box";
                o.layer = tank_layers::kBonus;
                auto* c = o.AddComponent<BoxCollider2D>();
                c->size = {0.5f, 0.5f};
                c->isTrigger = true;
            },
            at, {}, nullptr, "BonusBox");
    }
};

TEST_F(TankPieceTest, TapFiresIfItCanAndAlwaysReversesTheTurnOnceReleased) {
    struct Row {
        const char* name;
        bool released;
        int bullets;
        int shots;
        bool reverses;
    } rows[] = {
        {"with a bullet", true, 5, 1, true},
        {"without a bullet", true, 0, 0, true},
        {"before the release", false, 5, 0, false},
    };
    for (const Row& r : rows) {
        SCOPED_TRACE(r.name);
        Play("TankTest", 2);
        if (r.released) Release();
        TankPiece& red = *Tank(0);
        red.BulletCount = r.bullets;
        const float before = red.curSpeed;
        // A speed of 0 equals its own negative, so the check for a reversed turn would pass
        // without any turn at all.
        ASSERT_NE(before, 0);
        Tap(0);
        EXPECT_EQ(Shots("PlayerRed"), r.shots);
        EXPECT_EQ(red.BulletCount, r.bullets - r.shots);
        EXPECT_EQ(red.curSpeed, r.reverses ? -before : before);
    }
}

TEST_F(TankPieceTest, SixthQuickTapFiresNothingUntilOneAndAHalfSecondsAfterTheFirstShot) {
    PlayTwo();
    AimRedUp();
    TankPiece& red = *Tank(0);
    const std::int64_t first = world.frameCount() + 1;
    for (int i = 0; i < 6; ++i) Tap(0);
    EXPECT_EQ(Shots("PlayerRed"), 5);
    EXPECT_EQ(red.BulletCount, 0);
    // The icons show the count a frame began with, so the 0 reaches them one frame after the last
    // shot.
    world.Frame();
    EXPECT_EQ(ShownIcons(red), 0);

    while (red.BulletCount == 0 && world.frameCount() < first + 200) world.Frame();
    // 1.5 s of frames after the first shot, give or take the float timer's frame.
    EXPECT_NEAR(static_cast<double>(world.frameCount() - first), 90.0, 1.0);
    EXPECT_EQ(red.BulletCount, 1);
    Tap(0);
    EXPECT_EQ(red.BulletCount, 0);
    EXPECT_EQ(Shots("PlayerRed"), 1);
    // Five bullets at 90 frames each take 450 frames, which fits into the 480 watched. The
    // starting 0 is the first entry of the result.
    EXPECT_EQ(WatchReload(red, 8 * 60), (std::vector<int>{0, 1, 2, 3, 4, 5}));
}

TEST_F(TankPieceTest, BotFiresBelowZeroAndCountsBackUpByTheSameReload) {
    Play("TankTest", 1);
    Match().CancelInvoke("StartGame");  // nobody is released: the bot acts only as told
    auto* bot = dynamic_cast<TankAI*>(Tank(1));
    ASSERT_NE(bot, nullptr);
    bot->BulletCount = 0;
    // Presses the bot's button by hand with a chosen MoveTimer. IsSMove is cleared before the
    // frame runs, so the bot doesn't drive on from the press.
    auto press = [&](float moveTimer) {
        bot->IsSMove = true;
        bot->CanMove = true;
        bot->MoveTimer = moveTimer;
        bot->PlayerButton();
        bot->IsSMove = false;
        world.Frame();
    };
    press(0.2f);  // too soon after its last shot: the shot waits
    EXPECT_EQ(Shots("PlayerBlue"), 0);
    EXPECT_TRUE(bot->IsShoot);
    // With the timer raised, the waiting shot goes off. Together with the press that follows, that
    // makes two shots, taking the count from 0 to -2.
    bot->MoveTimer = 0.5f;
    world.Frame();
    press(1.0f);
    EXPECT_EQ(bot->BulletCount, -2);

    EXPECT_EQ(Shots("PlayerBlue"), 2);
    // Watches 390 frames: four steps of 90 end at 360 and a fifth would need 450, so the count
    // goes from -2 to 2.
    EXPECT_EQ(WatchReload(*bot, 6 * 60 + 30), (std::vector<int>{-2, -1, 0, 1, 2}));
}

TEST_F(TankPieceTest, LaserBonusFiresTwoLasersPerTapForTenSecondsWithoutBullets) {
    PlayTwo();
    AimRedUp();
    TankPiece& red = *Tank(0);
    red.StartBonus(2);
    EXPECT_FALSE(red.TankHead[0]->activeSelf());
    EXPECT_TRUE(red.TankHead[1]->activeSelf());
    Tap(0);
    EXPECT_EQ(Lasers("PlayerRed"), 2);
    // Brings the second tap to just before the ten-second end. The first pair of lasers has hit
    // the wall by then, so a count of 2 means a new pair. The half second further down passes the
    // end.
    world.RunSeconds(9.75);
    Tap(0);
    EXPECT_EQ(Lasers("PlayerRed"), 2) << "still the laser just under ten seconds in";
    EXPECT_EQ(red.BulletCount, 5);

    world.RunSeconds(0.5);
    EXPECT_FALSE(red.IsBonus);
    EXPECT_TRUE(red.TankHead[0]->activeSelf());
    EXPECT_FALSE(red.TankHead[1]->activeSelf());
    Tap(0);
    EXPECT_EQ(Lasers("PlayerRed"), 0);
    EXPECT_EQ(red.BulletCount, 4);
    EXPECT_EQ(audio.Count("tank_laser_bonus"), 2) << "one at the start, one at the end";
}

TEST_F(TankPieceTest, ShieldStopsBulletsUntilItEnds) {
    PlayTwo();
    AimRedUp();
    TankPiece& red = *Tank(0);
    // The Ref turns false once the tank is destroyed. It is tested before red is used again, since
    // red would then refer to an object that is gone.
    Ref<GameObject> redObject = &red.gameObject();
    red.StartBonus(3);
    EXPECT_EQ(red.gameObject().tag, "Untagged");
    EXPECT_TRUE(red.Shield->activeSelf());
    const Vector2 above = red.transform().position2D() + Vector2{0, 1.2f};
    Shot("PlayerBlue", above, -90);
    world.RunSeconds(0.5);
    EXPECT_EQ(Shots("PlayerBlue"), 0) << "the bullet stopped on the shield";
    ASSERT_TRUE(redObject);

    world.RunSeconds(10);
    EXPECT_EQ(red.gameObject().tag, "Player");
    EXPECT_FALSE(red.Shield->activeSelf());
    Shot("PlayerBlue", above, -90);
    world.RunSeconds(0.5);
    EXPECT_FALSE(redObject);
}

TEST_F(TankPieceTest, ShrinkBonusShrinksForTenSecondsThenGrowsBack) {
    PlayTwo();
    AimRedUp();
    TankPiece& red = *Tank(0);
    const Vector3 start = red.StartScale;
    red.StartBonus(1);
    world.RunSeconds(10.1);
    EXPECT_FALSE(red.IsBonus);
    const float shrunk = red.transform().localScale().x;
    // The scale closes in on NewScale without reaching it, so after ten seconds it lies between
    // that and 0.8 of the starting size.
    EXPECT_LT(shrunk, 0.8f * start.x);
    EXPECT_GT(shrunk, red.NewScale.x);
    world.RunSeconds(5);
    EXPECT_GT(red.transform().localScale().x, shrunk);
    // The lerp back only halves the gap; the tank still ends at its own size.
    world.RunSeconds(75);
    EXPECT_EQ(red.transform().localScale(), start);
    EXPECT_EQ(red.RandomBonus, 0);
}

TEST_F(TankPieceTest, BoxGivesABonusOnlyWhenNoneRunsAndIsAlwaysUsedUp) {
    struct Row {
        const char* name;
        bool bonusRunning;
    } rows[] = {{"no bonus running", false}, {"a laser running", true}};
    for (const Row& r : rows) {
        SCOPED_TRACE(r.name);
        PlayTwo();
        AimRedUp();
        TankPiece& red = *Tank(0);
        if (r.bonusRunning) {
            red.StartBonus(2);
            world.RunSeconds(1);
        }
        // BonusTimer counts up. After a second of laser it must go on rising past this value; a
        // restarted bonus would put it back below.
        const float timer = red.BonusTimer;
        Box(red.transform().position2D());
        world.Frames(3);
        EXPECT_EQ(Count("BonusBox"), 0);
        EXPECT_TRUE(red.IsBonus);
        if (r.bonusRunning) {
            EXPECT_EQ(red.RandomBonus, 2);
            EXPECT_GT(red.BonusTimer, timer) << "the running bonus goes on, not restarted";
            EXPECT_EQ(Count("StarEffect"), 0);
        } else {
            EXPECT_GE(red.RandomBonus, 1);
            EXPECT_LE(red.RandomBonus, 3);
            EXPECT_EQ(Count("StarEffect"), 1);
        }
    }
}

TEST_F(TankPieceTest, DeathmatchBonusLastsTwoAndAHalfSeconds) {
    PlayTwo("TankTestDM");
    TankPiece& red = *Tank(0);
    red.StartBonus(2);
    world.RunSeconds(2.45);
    EXPECT_TRUE(red.IsBonus);
    world.RunSeconds(0.1);
    EXPECT_FALSE(red.IsBonus);
    EXPECT_EQ(red.RandomBonus, 0);
}

}  // namespace
}  // namespace jv
