#pragma once

// Whole matches through the headless runner, as a tester runs them: one
// idle human (Red) and three bots. Shared by the colour dash, bomb and
// ghost suites.

#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <array>
#include <cstdio>
#include <map>
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

namespace jv::test {

struct MatchSim {
    std::vector<nlohmann::json> events;
    std::string err;
    int status = -1;

    // Game seconds of the first event showing `object`, or -1.
    double ShownAt(const std::string& object) const {
        for (auto& e : events)
            if (e["event"] == "ui" && e["object"] == object && e["active"] == true) return e["t"];
        return -1;
    }
    // The value a key was last given when the match ended (the game-over
    // panel's moment), or -1.
    int Pref(const std::string& key) const {
        const double over = ShownAt("GameOverPanel");
        int v = -1;
        for (auto& e : events)
            if (e["event"] == "pref" && e["key"] == key && e["t"].get<double>() <= over + 1e-9) v = e["value"];
        return v;
    }
    // Seats whose win banner showed.
    std::vector<int> Winners() const {
        static const char* kBanners[] = {"WinRed", "WinBlue", "WinGreen", "WinYellow"};
        std::vector<int> out;
        for (int k = 0; k < 4; ++k)
            if (ShownAt(kBanners[k]) >= 0) out.push_back(k);
        return out;
    }
    // The last text a label showed, or "".
    std::string LastText(const std::string& object) const {
        std::string t;
        for (auto& e : events)
            if (e["event"] == "text" && e["object"] == object) t = e["text"];
        return t;
    }
};

inline MatchSim RunMatch(const std::string& scene, int seed, bool cups, double seconds) {
    std::string errPath = ::testing::TempDir() + "/" + scene + "-" + std::to_string(getpid()) + "-" +
                          std::to_string(seed) + ".txt";
    std::string cmd = std::string("'") + JV_BINARY + "' sim --scene " + scene + " --seed " + std::to_string(seed) +
                      " --set PlayerNumers=1 --set NeedBot=1" + (cups ? " --set IsCups=1" : "") + " --seconds " +
                      std::to_string(seconds) + " 2>'" + errPath + "'";
    MatchSim r;
    FILE* p = popen(cmd.c_str(), "r");
    if (!p) return r;
    std::string out;
    std::array<char, 8192> buf;
    size_t n;
    while ((n = fread(buf.data(), 1, buf.size(), p)) > 0) out.append(buf.data(), n);
    int st = pclose(p);
    r.status = WIFEXITED(st) ? WEXITSTATUS(st) : -1;
    size_t start = 0;
    while (start < out.size()) {
        size_t end = out.find('\n', start);
        if (end == std::string::npos) end = out.size();
        if (end > start) r.events.push_back(nlohmann::json::parse(out.substr(start, end - start)));
        start = end + 1;
    }
    if (FILE* e = std::fopen(errPath.c_str(), "r")) {
        while ((n = fread(buf.data(), 1, buf.size(), e)) > 0) r.err.append(buf.data(), n);
        std::fclose(e);
    }
    std::remove(errPath.c_str());
    return r;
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
