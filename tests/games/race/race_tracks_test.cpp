#include <gtest/gtest.h>

#include <cstdint>

#include "tests/games/race/race_fixture.h"

namespace jv {
namespace {

// Every track, driven by bots with nobody's help, in cups mode so that each
// bot stops at the line and the others race on.
class RaceTracks : public test::RaceFixture, public ::testing::WithParamInterface<int> {
protected:
    // Runs until every bot from `firstBot` on has three laps or the time is
    // up; returns the seconds the last one took (0 when one never finished).
    // `eachFrame` may meddle.
    template <class F>
    double RaceBots(int firstBot, double limit, F eachFrame) {
        const double start = world.time();
        for (int f = 0; f < static_cast<int>(limit * 60); ++f) {
            world.Frame();
            eachFrame(f);
            bool all = true;
            for (int k = firstBot; k < 4; ++k) all = all && Bot(k) && Bot(k)->Laps == 3;
            if (all) return world.time() - start;
        }
        for (int k = firstBot; k < 4; ++k)
            ADD_FAILURE() << kSeatObjectNames[k] << " has " << (Bot(k) ? Bot(k)->Laps : -1) << " laps on RaceMap"
                          << GetParam();
        return 0;
    }
    // A fixed little generator: the same knocks on every build.
    float Noise() {
        seed_ = seed_ * 1664525u + 1013904223u;
        return static_cast<float>(seed_ >> 8) / static_cast<float>(1u << 24) * 2 - 1;
    }
    std::uint32_t seed_ = 12345;
};

TEST_P(RaceTracks, BotsAloneCompleteThreeLaps) {
    Play(1, 0, /*cups=*/1, 0, GetParam());
    Destroy(Car(0));  // no human on the track
    // Three laps of 40 to 55 units at about 3 units/s, with the start.
    double took = RaceBots(1, 120, [](int) {});
    EXPECT_GT(took, 30);
    EXPECT_LT(took, 90);
    Seconds(3.1);
    EXPECT_EQ(world.activeScene().name, "TournamentScene") << "the race ended by itself";
}

// Two people weaving about at random and hard knocks every second or so:
// the bots find their line again and finish.
TEST_P(RaceTracks, KnockedAboutBotsRecoverAndFinish) {
    Play(2, 1, /*cups=*/1, 0, GetParam());
    double took = RaceBots(2, 150, [&](int f) {
        if (f % 40 == 0)
            for (int seat : {0, 1}) Stick(seat, {Noise(), Noise()});
        if (f % 70 == 35) {
            int seat = f % 140 == 35 ? 2 : 3;
            if (Rigidbody2D* body = Car(seat) ? Body(seat) : nullptr) {
                body->AddForce({Noise() * 2, Noise() * 2}, ForceMode2D::Impulse);  // up to 7 units/s
                body->SetAngularVelocity(Noise() * 400);
            }
        }
    });
    EXPECT_GT(took, 0);
}

INSTANTIATE_TEST_SUITE_P(EveryTrack, RaceTracks, ::testing::Values(1, 2, 3, 4, 5, 6),
                         [](const auto& info) { return "RaceMap" + std::to_string(info.param); });

}  // namespace
}  // namespace jv
