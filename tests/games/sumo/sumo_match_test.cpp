// A whole one-player match through the headless runner, as a tester would
// run it: the idle human spins, three bots wrestle, the match ends.
#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdio>
#include <map>
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

namespace jv {
namespace {

// Waits end on a frame, so a measured delay may be off by up to this much.
constexpr double kFrame = 1.0 / 60;

// What one run left behind: an event for each line of standard output, the error text and the exit
// code. The status stays -1 when the process could not be started or did not exit normally.
struct SimRun {
    std::vector<nlohmann::json> events;
    std::string err;
    int status = -1;

    // Game seconds of the first event showing `object`, or -1.
    double ShownAt(const std::string& object) const {
        for (auto& e : events)
            if (e["event"] == "ui" && e["object"] == object && e["active"] == true) return e["t"];
        return -1;
    }
    // The points keys written at time t, by seat.
    std::map<std::string, int> PointsWrittenAt(double t) const {
        std::map<std::string, int> out;
        for (auto& e : events)
            if (e["event"] == "pref" && std::fabs(e["t"].get<double>() - t) < 1e-9) {
                std::string key = e["key"];
                // Asks for more than the bare suffix, so a seat name must come first: RedNewCount
                // has 11 characters and is compared from the fourth. A later write to the same key
                // replaces the earlier one.
                if (key.size() > 8 && key.compare(key.size() - 8, 8, "NewCount") == 0) out[key] = e["value"];
            }
        return out;
    }
    // Counts writes over the whole run, not distinct keys, so a key written twice counts twice.
    int CountPointWrites() const {
        int n = 0;
        for (auto& e : events)
            if (e["event"] == "pref" && e["key"].get<std::string>().find("NewCount") != std::string::npos) ++n;
        return n;
    }
};

SimRun Sim(bool cups) {
    // The process id and the suffix keep the error files of parallel runs and of the two modes
    // apart.
    std::string errPath = testing::TempDir() + "/sumo-match-" + std::to_string(getpid()) + (cups ? "-cups" : "") + ".txt";
    std::string cmd = std::string("'") + JV_BINARY + "' sim --scene Sumo --set PlayerNumers=1" +
                      (cups ? " --set IsCups=1" : "") + " --seconds 120 --trace-players 6 2>'" + errPath + "'";
    SimRun r;
    FILE* p = popen(cmd.c_str(), "r");
    // The status is still -1 here, so the caller's check for 0 fails.
    if (!p) return r;
    std::string out;
    std::array<char, 8192> buf;
    size_t n;
    while ((n = fread(buf.data(), 1, buf.size(), p)) > 0) out.append(buf.data(), n);
    // The output has been read to its end by now, so the child cannot be stuck on a full pipe
    // while pclose waits for it.
    int st = pclose(p);
    r.status = WIFEXITED(st) ? WEXITSTATUS(st) : -1;
    size_t start = 0;
    while (start < out.size()) {
        size_t end = out.find('\n', start);
        // The last line may come without a newline and then runs to the end of the output. Empty
        // lines are skipped below, and a line that is not JSON makes parse throw, which fails the
        // test.
        if (end == std::string::npos) end = out.size();
        if (end > start) r.events.push_back(nlohmann::json::parse(out.substr(start, end - start)));
        start = end + 1;
    }
    if (FILE* e = std::fopen(errPath.c_str(), "r")) {
        while ((n = fread(buf.data(), 1, buf.size(), e)) > 0) r.err.append(buf.data(), n);
        std::fclose(e);
    }
    return r;
}

// The human never touches the button: it spins on its spot until someone
// comes for it.
void ExpectIdleHumanSpins(const SimRun& r) {
    std::vector<const nlohmann::json*> red;
    for (auto& e : r.events)
        if (e["event"] == "player" && e["object"] == "PlayerRed" && e["t"].get<double>() < 1.2) red.push_back(&e);
    // Two samples from before the start at 1.2 s are needed, or first and last would be the same
    // event.
    ASSERT_GE(red.size(), 2u);
    const auto& a = *red.front();
    const auto& b = *red.back();
    EXPECT_NE(a["angle"], b["angle"]);
    EXPECT_NEAR(a["x"].get<double>(), b["x"].get<double>(), 1e-4);
    EXPECT_NEAR(a["y"].get<double>(), b["y"].get<double>(), 1e-4);
}

TEST(SumoMatch, CupsMatchEndsWithPlacePointsAndTheScoreboard) {
    SimRun r = Sim(true);
    ASSERT_EQ(r.status, 0) << r.err;
    ExpectIdleHumanSpins(r);
    double over = r.ShownAt("GameOverPanel");
    // Also fails on the -1 that stands for a panel not shown.
    ASSERT_GT(over, 1.2) << "the match never ended";

    bool ad = false;
    // The times are compared exactly: the ad has to come in the same frame as the panel.
    for (auto& e : r.events) ad = ad || (e["event"] == "host" && e["method"] == "show_Inter_Ad" && e["t"] == over);
    EXPECT_TRUE(ad) << "an interstitial at the end";

    std::map<std::string, int> points = r.PointsWrittenAt(over);
    std::vector<int> values;
    std::string winner;
    for (const char* seat : {"Red", "Blue", "Green", "Yellow"}) {
        auto it = points.find(std::string(seat) + "NewCount");
        ASSERT_NE(it, points.end()) << seat;
        values.push_back(it->second);
        // 3 marks first place. In a tie all four values are 0, the name stays empty and the banner
        // check is skipped.
        if (it->second == 3) winner = seat;
    }
    // Which seat takes which place is up to the match, so the values are sorted and compared as a
    // group.
    std::sort(values.begin(), values.end());
    EXPECT_TRUE(values == (std::vector<int>{0, 1, 2, 3}) || values == (std::vector<int>{0, 0, 0, 0}))
        << "a place for every seat, or the tie's zeros";
    if (!winner.empty()) {
        EXPECT_NEAR(r.ShownAt("Win" + winner), over, 1e-9) << "the winner's banner";
    }

    double scoreboard = -1;
    for (auto& e : r.events)
        if (e["event"] == "scene" && e["name"] == "TournamentScene") scoreboard = e["t"];
    // Two outcomes pass: the scoreboard scene loads 3 s after the end, or the error text names it.
    if (scoreboard >= 0) {
        EXPECT_NEAR(scoreboard - over, 3.0, kFrame + 1e-9);
    } else {
        EXPECT_NE(r.err.find("TournamentScene"), std::string::npos) << "neither loaded nor reported missing";
    }
    // The buttons belong to a single match; in cups the scoreboard follows instead.
    EXPECT_LT(r.ShownAt("GameOverButtons"), 0);
}

TEST(SumoMatch, SingleMatchEndsWithTheButtonsAndNoPoints) {
    SimRun r = Sim(false);
    ASSERT_EQ(r.status, 0) << r.err;
    double over = r.ShownAt("GameOverPanel");
    ASSERT_GT(over, 1.2) << "the match never ended";
    EXPECT_NEAR(r.ShownAt("GameOverButtons") - over, 2.0, kFrame + 1e-9);
    bool tie = r.ShownAt("GameOverTie") >= 0;
    // A tie writes a zero for each of the four seats even outside cups, while a win writes
    // nothing.
    EXPECT_EQ(r.CountPointWrites(), tie ? 4 : 0) << "no place points outside a tournament";
    for (auto& e : r.events) EXPECT_FALSE(e["event"] == "scene" && e["name"] == "TournamentScene");
    ASSERT_FALSE(r.events.empty());
    // The last event still comes from the match scene, so the run did not end in another one.
    EXPECT_EQ(r.events.back()["scene"], "Sumo");
}

}  // namespace
}  // namespace jv
