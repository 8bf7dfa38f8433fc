#include "games/tanks/tank_ai.h"

#include <gtest/gtest.h>

#include "games/tanks/boolet_script.h"
#include "tests/games/tanks/tank_fixture.h"

namespace jv {
namespace {

class TankAITest : public test::TankFixture {};

// What one look along the rays makes a waiting (or driving) bot do. Blue
// is the bot; Red, the only other tank, stands still.
TEST_F(TankAITest, RaysFindTanksAndKeepOffWalls) {
    struct Row {
        const char* name;
        Vector2 bot;
        float facing;
        Vector2 red;
        bool standing;  // already holding to face a tank
        bool driving;
        // expected
        bool fires;
        bool stands;
        bool drives;
    } rows[] = {
        {"open ground ahead up to a tank 5 units off", {3.3f, 0.3f}, 180, {-2.3f, 0.3f}, false, false, true, false, true},
        {"a wall within a unit ahead", {3.6f, 0.3f}, 0, {-3.3f, -1.5f}, false, true, false, false, false},
        {"a tank beside", {1.5f, -1.2f}, 0, {1.5f, 1.2f}, false, false, false, true, false},
        {"facing the tank it held for", {1.5f, 0.3f}, 180, {-1.5f, 0.3f}, true, false, true, false, true},
        {"a wall in the middle distance", {0.9f, 0.3f}, 0, {-3.3f, -1.5f}, false, false, false, false, false},
    };
    for (const Row& r : rows) {
        SCOPED_TRACE(r.name);
        Play("TankTest", 1);
        // Only Red and Blue's bot in the arena.
        TankObject(2).SetActive(false);
        TankObject(3).SetActive(false);
        Release();
        world.FindObjectOfType<TankGameController>()->RandomTimer = 1e9f;
        Place(0, r.red, 90);
        Place(1, r.bot, r.facing);
        auto& bot = dynamic_cast<TankAI&>(*Tank(1));
        // Held still until the physics bodies stand where the tanks were put.
        bot.IsSMove = false;
        bot.IsRotation = true;
        world.Frames(2);
        const int before = Count<BooletScript>("PlayerBlue");
        bot.IsSMove = true;
        bot.IsStand = r.standing;
        bot.StandWaitTimer = TankAI::kStandSeconds;
        bot.MoveTimer = 1;  // its last shot long ago
        if (r.driving) {
            bot.IsRotation = false;
            bot.AImoveTime = 2;
            bot.CanMove = false;
            bot.IsButtonUp = false;
        } else {
            bot.IsRotation = true;
            bot.AImoveTime = 0;
            bot.WaitTime = 10;
            bot.CanMove = true;
            bot.IsButtonUp = true;
        }
        world.Frames(2);  // at least one physics step, where the rays look

        EXPECT_EQ(Count<BooletScript>("PlayerBlue") > before, r.fires);
        EXPECT_EQ(bot.IsStand, r.stands);
        EXPECT_EQ(!bot.IsRotation, r.drives);
        if (r.drives) {
            EXPECT_GT(bot.AImoveTime, 0);
            EXPECT_LE(bot.AImoveTime, 2.0f);
        } else {
            EXPECT_LE(bot.AImoveTime, 0);
        }
    }
}


// On the maze a bot once came to rest against the spawn-row cover facing
// the idle human's tank in the middle distance, and "drove" on the spot
// for good: never turning, never firing, the match never ending. It must
// get going again and finish the match.
TEST_F(TankAITest, BotHeldAtTheCoverGetsGoingAgain) {
    world.RegisterScene("TankMap4", BuildTankMap4);
    world.random().Seed(16);
    Play("TankMap4", 1);
    const std::int64_t release = Release();
    while (!Match().IsGameOver && world.frameCount() < release + 180 * 60) world.Frame();
    EXPECT_TRUE(Match().IsGameOver) << "the last bot stopped playing";
}

// On the maze the last bot against three idle humans used to wander its
// lanes until the closing frame ended the match. Once bold it follows the
// ways round the walls to the nearest tank, and finishes well before
// (wandering, six of these ten seeds ran past 85 s).
TEST_F(TankAITest, BoldBotHuntsIdleHumansThroughTheMaze) {
    world.RegisterScene("TankMap4", BuildTankMap4);
    for (unsigned seed = 21; seed <= 30; ++seed) {
        SCOPED_TRACE(seed);
        world.random().Seed(seed);
        Play("TankMap4", 3, 1);
        const std::int64_t release = Release();
        while (!Match().IsGameOver && world.frameCount() < release + 85 * 60) world.Frame();
        EXPECT_TRUE(Match().IsGameOver) << "still hiding from each other after 85 s";
    }
}

}  // namespace
}  // namespace jv
