#include "games/race/ai_car_script.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <vector>

#include "tests/games/race/race_fixture.h"

namespace jv {
namespace {

class AIcarScriptTest : public test::RaceFixture {};

TEST(AIcarScriptPath, TwoBackWrapsRoundTheClosedPath) {
    struct Row {
        int node, count, back;
    };
    const Row rows[] = {{5, 30, 3}, {2, 30, 0}, {1, 30, 29}, {0, 30, 28}, {29, 30, 27}};
    for (const Row& r : rows) EXPECT_EQ(AIcarScript::TwoBack(r.node, r.count), r.back) << r.node;
}

// Stuck for 2.5 s in all, the bot is put back on the waypoint two before the
// one it was after; the time it spent stuck adds up over separate spells.
TEST_F(AIcarScriptTest, StuckBotGoesBackTwoWaypoints) {
    for (int from : {7, 1, 0}) {
        SCOPED_TRACE(from);
        PlayStarted(1, 0);
        Park();
        AIcarScript* blue = Bot(1);
        const int count = static_cast<int>(blue->nodes.size());
        ASSERT_GT(count, 10);
        blue->curnode = from;
        blue->IsRestartTimer = true;
        Seconds(1.5);
        blue->IsRestartTimer = false;  // free for a while
        Seconds(1.0);
        EXPECT_NEAR(blue->Restarttimer, 1.5f, 0.02f) << "kept while free";
        EXPECT_EQ(blue->curnode, from);
        blue->IsRestartTimer = true;
        int frames = 0;
        while (!blue->WhiteBody->activeSelf() && frames < 120) {
            world.Frame();
            ++frames;
        }
        EXPECT_NEAR(frames / 60.0, 1.0, 0.05) << "2.5 s stuck in all";
        const int back = (from - 2 + count) % count;
        EXPECT_EQ(blue->curnode, back);
        EXPECT_EQ(blue->transform().position2D(), blue->nodes[static_cast<size_t>(back)]->transform().position2D());
        EXPECT_FLOAT_EQ(blue->Restarttimer, 0);
    }
}

// Only a slow touch can be a stuck car; a knock at speed is racing.
TEST_F(AIcarScriptTest, SlowTouchStartsTheStuckTimerAndLeavingStopsIt) {
    for (float speed : {0.8f, 6.0f}) {
        SCOPED_TRACE(speed);
        PlayStarted(1, 0);
        AIcarScript* blue = Bot(1);
        blue->speed = 0;  // coasts: only the test moves it
        // Below the inner wall of the oval's bottom straight (y = -1.8).
        blue->transform().SetPosition2D({0, -2.15f});
        Body(1)->SetVelocity({0, speed});
        bool stuck = false;
        for (int f = 0; f < 60; ++f) {
            world.Frame();
            stuck = stuck || blue->IsRestartTimer;
        }
        EXPECT_EQ(stuck, speed < AIcarScript::kStuckSpeed);
        if (!stuck) continue;
        // Pulled off the wall: the timer stops and keeps its count.
        Body(1)->SetVelocity({0, -3});
        world.Frames(20);
        EXPECT_FALSE(blue->IsRestartTimer);
        EXPECT_GT(blue->Restarttimer, 0.5f);
    }
}

// The feelers reach 0.5 ahead of the nose's corners, 30 degrees outwards,
// and react to another car's wheels only.
TEST_F(AIcarScriptTest, FeelersNoticeACarAheadToEitherSide) {
    struct Row {
        const char* what;
        Vector2 other;  // Green's place relative to Blue, Blue's nose along +x
        bool avoiding;
    };
    const Row rows[] = {
        {"ahead on the left", {0.9f, 0.35f}, true},
        {"ahead on the right", {0.9f, -0.35f}, true},
        {"beyond the feelers", {1.6f, 0}, false},
        {"alongside", {0, 0.9f}, false},
        {"nobody near", {-6, 0}, false},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.what);
        Play(1, 0);  // the countdown: nobody drives, the feelers still look
        GameObject* blue = Car(1);
        ASSERT_FLOAT_EQ(blue->transform().angle2D(), 0);
        Car(2)->transform().SetPosition2D(blue->transform().position2D() + row.other);
        world.Frames(3);  // two physics steps: the move, then a look
        EXPECT_EQ(Bot(1)->avoiding, row.avoiding);
    }
}

// The feelers skip their ray when no car is in reach of it: around the
// nose, at every distance and angle, they still see exactly what an
// unfiltered ray sees.
TEST_F(AIcarScriptTest, FeelersSeeWhatTheirRaysSee) {
    PlayStarted(1, 0);
    for (int seat : {0, 3}) Body(seat)->SetSimulated(false);
    // Held as in the countdown: nobody drives, the feelers still look.
    for (int seat : {1, 2}) {
        Bot(seat)->IsSMove = false;
        Body(seat)->SetVelocity({0, 0});
    }
    AIcarScript* blue = Bot(1);
    Transform& t = blue->transform();
    blue->LastRotation = Quaternion::Z(0);
    t.SetPosition2D({0, 0});  // the oval's infield, clear of every wall
    auto rayTouches = [&](Vector2 from, float turn) {
        const Vector2 nose = t.right().xy();
        const float r = turn * kDeg2Rad;
        const Vector2 d{nose.x * std::cos(r) - nose.y * std::sin(r), nose.x * std::sin(r) + nose.y * std::cos(r)};
        RaycastHit2D hit = Physics2D::Raycast(from, d, blue->SensorLenght, blue->layerMask);
        return hit && hit.collider->gameObject().CompareTag("Wheels");
    };
    int seen = 0, checked = 0;
    for (float angle : {0.0f, 40.0f, 90.0f})
        for (int i = 0; i <= 14; ++i)
            for (int j = -10; j <= 10; ++j) {
                const Vector2 offset{0.1f * static_cast<float>(i), 0.1f * static_cast<float>(j)};
                if (std::fabs(offset.x) < 0.8f && std::fabs(offset.y) < 0.65f) continue;  // the cars would overlap
                const Vector2 at = t.position2D() + offset;
                Car(2)->transform().SetPosition2D(at);
                Bot(2)->LastRotation = Quaternion::Z(angle);  // the heading a held bot keeps
                world.Frames(3);
                if (Vector2::Distance(Body(2)->position(), at) > 1e-4f) continue;  // pushed
                const Vector2 nose = t.right().xy(), left = t.up().xy();
                const Vector2 base = t.position2D() + nose * blue->frontSensorPos.x;
                const bool expected = rayTouches(base + left * blue->FrontSideSensorPosition, AIcarScript::kFeelerAngle) ||
                                      rayTouches(base - left * blue->FrontSideSensorPosition, -AIcarScript::kFeelerAngle);
                EXPECT_EQ(blue->avoiding, expected) << offset.x << " " << offset.y << " at " << angle;
                seen += expected;
                ++checked;
            }
    EXPECT_GT(checked, 300);
    EXPECT_GT(seen, 20);
}

// A bot that has been knocked a little wide of its waypoint turns in and
// reaches it instead of settling on a circle round it just outside reach.
TEST_F(AIcarScriptTest, BotPassingAWaypointWideComesBackToIt) {
    struct Row {
        float side, speed, heading;  // distance beside the waypoint, speed along +x, nose
    };
    const Row rows[] = {{0.85f, 3, 0}, {1.0f, 3, 0}, {1.0f, 1.5f, 0}, {1.2f, 3, 30}};
    for (const Row& row : rows) {
        SCOPED_TRACE(std::to_string(row.side) + " " + std::to_string(row.speed));
        PlayStarted(1, 0);
        for (int seat : {0, 2, 3}) Body(seat)->SetSimulated(false);
        AIcarScript* blue = Bot(1);
        // In the oval's infield, clear of every wall: waypoint at the origin,
        // the next one far off.
        GameObject* near = CreateObject("Near");
        GameObject* far = CreateObject("Far");
        far->transform().SetPosition2D({5, 0});
        blue->nodes = {near, far};
        blue->curnode = 0;
        blue->transform().SetPosition2D({0, -row.side});
        blue->transform().SetAngle2D(row.heading);
        Body(1)->SetVelocity({row.speed, 0});
        int frames = 0;
        while (blue->curnode == 0 && frames < 600) {
            world.Frame();
            ++frames;
        }
        EXPECT_EQ(blue->curnode, 1) << "still circling after 10 s";
        EXPECT_LT(frames, 120);
    }
}


// Each race deals the bots their grid slots (only among the slots no human
// takes) and their drivers: the same seed deals the same, other seeds deal
// otherwise.
TEST_F(AIcarScriptTest, GridAndDriversAreDrawnPerRaceFromTheSeed) {
    struct Deal {
        std::vector<float> at;  // the bots' start positions, seat order
        std::vector<float> driver;
        bool operator==(const Deal&) const = default;
    };
    auto deal = [&](int players, std::uint64_t seed) {
        world.random().Seed(seed);
        Play(players, 1);
        Deal d;
        std::vector<Vector2> humans;
        for (int k = 0; k < players; ++k) humans.push_back(Car(k)->transform().position2D());
        for (int k = players; k < 4; ++k) {
            AIcarScript* bot = Bot(k);
            EXPECT_TRUE(bot) << k;
            if (!bot) return d;
            const Vector2 p = bot->transform().position2D();
            for (Vector2 h : humans) EXPECT_GT(Vector2::Distance(p, h), 0.3f) << "a bot on a human's slot";
            d.at.insert(d.at.end(), {p.x, p.y});
            EXPECT_GE(bot->topSpeedShare, 0.92f);
            EXPECT_LE(bot->topSpeedShare, 1.0f);
            EXPECT_LE(std::fabs(bot->lineOffset), 0.3f);
            d.driver.insert(d.driver.end(), {bot->topSpeedShare, bot->lineOffset});
        }
        return d;
    };
    for (int players : {1, 2}) {
        SCOPED_TRACE(players);
        const Deal first = deal(players, 5);
        EXPECT_EQ(deal(players, 5), first) << "one seed, one deal";
        int otherGrids = 0, otherDrivers = 0;
        for (std::uint64_t seed = 6; seed < 14; ++seed) {
            Deal d = deal(players, seed);
            otherGrids += d.at != first.at;
            otherDrivers += d.driver != first.driver;
        }
        EXPECT_GE(otherGrids, 3);
        EXPECT_EQ(otherDrivers, 8);
    }
}

}  // namespace
}  // namespace jv
