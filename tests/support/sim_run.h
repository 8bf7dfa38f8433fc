#pragma once

// Runs the headless runner as a tester would (`jollyvale sim ...`) and
// keeps its JSON lines.

#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <array>
#include <cstdio>
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

namespace jv::test {

struct SimRun {
    std::vector<nlohmann::json> events;
    std::string err;  // what the run wrote to stderr
    int status = -1;

    // Game seconds of the first event showing `object`, or -1.
    double ShownAt(const std::string& object) const {
        for (auto& e : events)
            if (e["event"] == "ui" && e["object"] == object && e["active"] == true) return e["t"];
        return -1;
    }
    // Every "NewCount" key written, in order.
    std::vector<std::pair<std::string, int>> PointWrites() const {
        std::vector<std::pair<std::string, int>> out;
        for (auto& e : events)
            if (e["event"] == "pref" && e["key"].get<std::string>().find("NewCount") != std::string::npos)
                out.emplace_back(e["key"].get<std::string>(), e["value"].get<int>());
        return out;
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
    // Game seconds of the first event of `kind` whose "name" is `name`, or -1.
    double EventAt(const std::string& kind, const std::string& name) const {
        for (auto& e : events)
            if (e["event"] == kind && e.contains("name") && e["name"] == name) return e["t"];
        return -1;
    }
};

inline SimRun RunSim(const std::string& args) {
    // Runs share the machine with other suites: stderr goes to a file of its own.
    static int runs = 0;
    const std::string errPath =
        ::testing::TempDir() + "/jv-sim-" + std::to_string(getpid()) + "-" + std::to_string(++runs) + ".txt";
    std::string cmd = std::string("'") + JV_BINARY + "' sim " + args + " 2>'" + errPath + "'";
    SimRun r;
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

}  // namespace jv::test
