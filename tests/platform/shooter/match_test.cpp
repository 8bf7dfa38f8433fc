#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <set>

#include "platform/shooter/bot.h"
#include "platform/shooter/match.h"

namespace jv::shooter {
namespace {

// The player as a bot and 20 bots to the end: every match ends within a few
// minutes of game time, ranks run 1..21 without gaps and the kill messages
// add up.
TEST(ShooterMatch, BotsOnlyMatchesEndWithFullRanking) {
    for (std::uint64_t seed = 1; seed <= 20; ++seed) {
        Match m(Arena::Standard(), seed);
        BotDriver bots(m.arena());
        bots.Add(m.AddCharacter("小星", 0, 300));
        for (int i = 1; i < 21; ++i) bots.Add(m.AddCharacter("机器人" + std::to_string(i), -1, 100));
        int kills = 0;
        m.onKill = [&](const KillMessage&) { ++kills; };
        const int maxTicks = static_cast<int>(300 / Match::kTick);
        for (int t = 0; t < maxTicks && !m.over(); ++t) {
            bots.Drive(m);
            m.Step();
        }
        ASSERT_TRUE(m.over()) << "seed " << seed << " alive " << m.AliveCount();
        std::set<int> ranks;
        for (const Character& c : m.characters()) ranks.insert(c.rank);
        EXPECT_EQ(ranks.size(), 21u) << "seed " << seed;
        EXPECT_EQ(*ranks.begin(), 1);
        EXPECT_EQ(*ranks.rbegin(), 21);
        EXPECT_EQ(kills, 20);
    }
}

// One character standing still with a crate between it and a shooter:
// shots stop at the crate; in the open they land until it dies.
TEST(ShooterMatch, HitscanStopsAtCoverAndKillsInTheOpen) {
    Arena a;
    a.spawns = {{0, 0, 0}, {0, 0, 10}};
    a.boxes.push_back({{-1, 0, 4}, {1, 2.5f, 5}, ArenaBox::Kind::Crate});
    Match m(a, 3);
    int shooter = m.AddCharacter("甲", 0, 300);
    int target = m.AddCharacter("乙", -1, 100);
    std::vector<KillMessage> msgs;
    m.onKill = [&](const KillMessage& k) { msgs.push_back(k); };
    PlayerInput in;
    in.yaw = 0;
    in.fire = true;
    m.SetInput(shooter, in);
    PlayerInput idle;
    idle.yaw = 180;
    m.SetInput(target, idle);
    for (int t = 0; t < 60; ++t) m.Step();
    EXPECT_FLOAT_EQ(m.character(target).health, 100);
    EXPECT_LT(m.character(shooter).weapon.magazine, 30);

    m.character(target).feet = {3, 0, 10};
    in.yaw = std::atan2(3.0f, 10.0f) * 180 / 3.14159265f;
    m.SetInput(shooter, in);
    for (int t = 0; t < 600 && m.character(target).alive; ++t) m.Step();
    ASSERT_FALSE(m.character(target).alive);
    ASSERT_EQ(msgs.size(), 1u);
    EXPECT_EQ(msgs[0].killerId, 0);
    EXPECT_EQ(msgs[0].victimName, "乙");
    EXPECT_EQ(msgs[0].killerScore, 1);
    EXPECT_EQ(m.character(target).rank, 2);
    EXPECT_EQ(m.character(shooter).rank, 1);
    EXPECT_TRUE(m.over());
}

// A held death stays down without a message until the game decides.
TEST(ShooterMatch, HeldDeathWaitsForTheGame) {
    Arena a;
    a.spawns = {{0, 0, 0}, {0, 0, 5}, {20, 0, 20}};
    Match m(a, 1);
    int p = m.AddCharacter("小星", 0, 300);
    int bot = m.AddCharacter("阿明", -1, 100);
    m.AddCharacter("阿亮", -1, 100);
    m.holdDeath = [&](Character& c) { return c.networkId != -1; };
    int msgs = 0;
    m.onKill = [&](const KillMessage&) { ++msgs; };
    m.character(p).health = 10;
    PlayerInput in;
    in.yaw = 180;
    in.fire = true;
    m.SetInput(bot, in);
    for (int t = 0; t < 30; ++t) m.Step();
    EXPECT_TRUE(m.character(p).dying);
    EXPECT_EQ(msgs, 0);
    m.Revive(p, 300);
    EXPECT_FALSE(m.character(p).dying);
    EXPECT_EQ(m.character(p).health, 300);
    m.character(p).health = 5;
    for (int t = 0; t < 30 && !m.character(p).dying; ++t) m.Step();
    m.ResolveDeath(p);
    EXPECT_FALSE(m.character(p).alive);
    EXPECT_EQ(msgs, 1);
    EXPECT_EQ(m.character(p).rank, 3);
}

// Walking into a wall slides along it; a 0.4 m step is climbed, a crate is not.
TEST(ShooterArena, CapsuleSlidesAndSteps) {
    Arena a;
    a.boxes.push_back({{-5, 0, 2}, {5, 3, 3}, ArenaBox::Kind::Wall});
    a.boxes.push_back({{-5, 0, -6}, {5, 0.4f, -3}, ArenaBox::Kind::Floor});
    bool grounded = false;
    Vector3 p{0, 0, 0};
    for (int i = 0; i < 60; ++i) p = a.MoveCapsule(p, 0.4f, 1.8f, {0.05f, 0, 0.1f}, 0.45f, grounded);
    EXPECT_LE(p.z, 2 - 0.4f + 1e-3f);
    EXPECT_GT(p.x, 2.5f);
    p = {0, 0, 0};
    for (int i = 0; i < 40; ++i) p = a.MoveCapsule(p, 0.4f, 1.8f, {0, -0.01f, -0.1f}, 0.45f, grounded);
    EXPECT_NEAR(p.y, 0.4f, 1e-4f);
    EXPECT_TRUE(grounded);
}

}  // namespace
}  // namespace jv::shooter
