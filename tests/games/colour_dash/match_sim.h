#pragma once

// Whole matches through the headless runner, as a tester runs them: one
// idle human (Red) and three bots. Shared by the colour dash, bomb and
// ghost suites.

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <string>
#include <vector>

#include "tests/support/sim_run.h"

namespace jv::test {

using MatchSim = SimRun;

inline MatchSim RunMatch(const std::string& scene, int seed, bool cups, double seconds) {
    return RunSim("--scene " + scene + " --seed " + std::to_string(seed) + " --set PlayerNumers=1 --set NeedBot=1" +
                  (cups ? " --set IsCups=1" : "") + " --seconds " + std::to_string(seconds));
}

// The place points of an elimination match of four seats: the winner 3
// and the others 2, 1, 0 by when they went out. When the last seats went
// out together every key is first 0 and the first three names out still
// score 0, 1 and 2, whether or not they went out together.
inline void ExpectEliminationPoints(const MatchSim& r) {
    const char* keys[] = {"RedNewCount", "BlueNewCount", "GreenNewCount", "YellowNewCount"};
    std::vector<int> values;
    for (const char* k : keys) values.push_back(r.Pref(k));
    std::sort(values.begin(), values.end());
    if (r.ShownAt("GameOverTie") >= 0) {
        EXPECT_TRUE(r.Winners().empty());
        EXPECT_EQ(values, (std::vector<int>{0, 0, 1, 2}));
    } else {
        ASSERT_EQ(r.Winners().size(), 1u);
        EXPECT_EQ(values, (std::vector<int>{0, 1, 2, 3}));
        EXPECT_EQ(r.Pref(keys[r.Winners()[0]]), 3);
    }
}

// Over 30 seeds, single matches: every one ends, and no seat wins more
// than half of them.
inline void ExpectFairAndFinished(const std::string& scene, double seconds) {
    std::array<int, 4> wins{};
    for (int seed = 1; seed <= 30; ++seed) {
        MatchSim r = RunMatch(scene, seed, false, seconds);
        ASSERT_EQ(r.status, 0) << r.err;
        EXPECT_GT(r.ShownAt("GameOverPanel"), 1.2) << "seed " << seed << " never ended";
        for (int k : r.Winners()) ++wins[static_cast<size_t>(k)];
    }
    for (int k = 0; k < 4; ++k) EXPECT_LE(wins[static_cast<size_t>(k)], 15) << "seat " << k;
}

}  // namespace jv::test
