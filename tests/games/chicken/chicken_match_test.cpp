/*
 * Checks when a chicken match ends, by twenty penned chickens or by the clock, which seat a penned
 * chicken scores for, and that no bot wins too often. Play loads the scene and the controller is
 * then reached through c, with scores read per seat in the order Red, Blue, Green, Yellow. The
 * cups match is left to a shared helper that does its own running.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <string>

#include "games/chicken/chicken_game_controller.h"
#include "games/chicken/chicken_wander.h"
#include "games/chicken/chikken_creator.h"
#include "platform/engine/random.h"
#include "tests/games/bank/carrier_fixture.h"

namespace jv {
namespace {

class ChickenMatchTest : public test::CarrierFixture {
protected:
    ChickenGameController* Chicken() const { return dynamic_cast<ChickenGameController*>(c); }
    ChikkenCreator* Pen(int seat) const {
        return world.Find(std::string("Home") + SeatColorName(seat))->GetComponent<ChikkenCreator>();
    }
    bool Shown(const std::string& name) const {
        GameObject* o = world.Find(name);
        return o && o->activeSelf();
    }
};

TEST_F(ChickenMatchTest, TheTwentiethPennedChickenEndsTheMatchAtOnce) {
    Play("ChikkenGame", 4, 0, 1);
    Seconds(1.3);
    test::HoldEveryone(*c);
    ChickenGameController* g = Chicken();
    ASSERT_NE(g, nullptr);
    // The total and the four scores must agree: 5 + 6 + 4 + 3 is 18, which leaves two chickens to
    // the end.
    g->ChickenCount = 18;
    g->ColorCount = {5, 6, 4, 3};
    Pen(1)->CreateChikken();
    world.Frame();
    EXPECT_FALSE(g->IsGameOver) << "19 is not yet the end";
    Pen(2)->CreateChikken();
    // The total rises inside CreateChikken; the end itself comes with the next frame.
    EXPECT_EQ(g->ChickenCount, 20);
    world.Frame();
    ASSERT_TRUE(g->IsGameOver) << "with almost a minute left";
    EXPECT_EQ(g->TimerText[0]->text(), "00 : 00");
    EXPECT_EQ(g->ColorCount, (std::array<int, 4>{5, 7, 5, 3}));
    EXPECT_TRUE(Shown("WinBlue"));
    // Blue's 7 earns 3, Red and Green with 5 each get 2, and Yellow has three seats ahead of it,
    // so 0; nobody gets the 1.
    EXPECT_EQ(Points(), (std::vector<int>{2, 3, 2, 0})) << "Red and Green share second place";
    EXPECT_EQ(Living("PennedChicken"), 2) << "each penned chicken stays in its pen";
    Seconds(3.1);
    EXPECT_EQ(world.activeScene().name, "TournamentScene");
}

TEST_F(ChickenMatchTest, NobodyPensAChickenInSixtySeconds) {
    Play("ChikkenGame", 2, 0);
    Seconds(1.3);
    // The two waits bracket the end: 61.1 s after Play the clock still runs, and at 61.4 s it has
    // run out.
    Seconds(59.8);
    EXPECT_FALSE(c->IsGameOver);
    Seconds(0.3);
    ASSERT_TRUE(c->IsGameOver);
    EXPECT_TRUE(Shown("GameOverTie"));
    EXPECT_EQ(Points(), (std::vector<int>{0, 0, 0, 0})) << "the tie's zeros, in a single match too";
}

TEST_F(ChickenMatchTest, AChickenCarriedIntoAnotherSeatsPenCountsForThatPen) {
    Play("ChikkenGame", 4, 0);
    Seconds(1.3);
    GameObject* red = Human(0);
    // A chicken right in front of Red, then Red walks it into Yellow's pen.
    GameObject* chicken = world.Find("Chikken1");
    ASSERT_NE(chicken, nullptr);
    // Switched off so that the chicken cannot wander away from where it is put.
    chicken->GetComponent<ChickenWander>()->SetEnabled(false);
    chicken->transform().SetPosition2D(red->transform().position2D() + Vector2{0, 0.62f});
    ASSERT_TRUE(FramesUntil([&] { return Carrier(red)->IsHaveChikken; }, 0.5));
    EXPECT_EQ(Living("Chikken1"), 0) << "caught, not copied";
    red->transform().SetPosition2D(world.Find("HomeYellow")->transform().position2D() + Vector2{0, 1.3f});
    // Red stands 1.3 above the pen and walks down into it.
    input().SetSeatStick(0, {0, -1});
    ASSERT_TRUE(FramesUntil([&] { return !Carrier(red)->IsHaveChikken; }, 2.0)) << "never penned";
    EXPECT_EQ(c->ColorCount, (std::array<int, 4>{0, 0, 0, 1}));
    EXPECT_EQ(Chicken()->ChickenCount, 1);
    world.Frame();
    EXPECT_EQ(Living("PennedChicken"), 1);
    EXPECT_EQ(Living("CarriedChicken"), 0);
}

TEST(ChickenRunner, AOnePlayerCupsMatchEndsOnItsClockOrTwentyChickensWithPlacePointsByScore) {
    // The lambda tells the helper which scores allow an end before the 60 s are up.
    test::ExpectCupsMatchEndsWithPointsByScore("ChikkenGame", 60, [](const std::array<int, 4>& s) {
        return s[0] + s[1] + s[2] + s[3] == ChickenGameController::kChickensToEnd;
    });
}

TEST_F(ChickenMatchTest, BotsPenChickensAndNoSeatWinsMostMatches) {
    std::array<double, 4> wins{};  // a shared top score shares the win
    for (int seed = 1; seed <= 30; ++seed) {
        SCOPED_TRACE(testing::Message() << "seed " << seed);
        // Seeded before Play, so that random choices made while loading repeat as well.
        Random::InitState(static_cast<std::uint64_t>(seed));
        Play("ChikkenGame", 1, 1);
        ASSERT_TRUE(FramesUntil([&] { return c->IsGameOver; }, 63));
        for (int k = 1; k < 4; ++k) EXPECT_GT(c->ColorCount[static_cast<size_t>(k)], 0) << SeatColorName(k) << " pens";
        const int top = *std::max_element(c->ColorCount.begin(), c->ColorCount.end());
        // Two seats tied at the top get 0.5 each, so every match adds 1 in all and the wins sum to
        // 30.
        const auto winners = static_cast<double>(std::count(c->ColorCount.begin(), c->ColorCount.end(), top));
        for (int k = 0; k < 4; ++k)
            if (c->ColorCount[static_cast<size_t>(k)] == top) wins[static_cast<size_t>(k)] += 1 / winners;
    }
    // Idle Red could only share a top score of 0, which the check that each bot pens rules out.
    EXPECT_EQ(wins[0], 0.0) << "the idle human";
    for (int k = 1; k < 4; ++k) {
        EXPECT_GT(wins[static_cast<size_t>(k)], 0) << SeatColorName(k);
        EXPECT_LE(wins[static_cast<size_t>(k)], 15.0) << SeatColorName(k) << " wins at most half";
    }
}

}  // namespace
}  // namespace jv
