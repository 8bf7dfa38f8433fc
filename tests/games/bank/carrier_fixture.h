#pragma once

// What the bank and chicken tests share: a scene fixture that plays a
// carrier match in process, and a one-match run of the headless runner.

#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdio>
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "games/bank/bank_scene.h"
#include "games/bank/bankgame_controller.h"
#include "games/bank/chikken_player.h"
#include "games/chicken/chicken_scene.h"
#include "platform/engine/game_object.h"
#include "platform/store/player_prefs.h"
#include "shell/seats.h"
#include "tests/support/scene_fixture.h"

namespace jv::test {

class CarrierFixture : public SceneFixture {
protected:
    CarrierFixture() {
        world.RegisterScene("BankGame", BuildBankScene);
        world.RegisterScene("ChikkenGame", BuildChikkenScene);
        RegisterMatchExits();
    }
    // Loads the scene with the seats stored and runs its first frame.
    void Play(const std::string& scene, int players, int needBot, int cups = 0) {
        StoreSeats(players, needBot, cups);
        for (int k = 0; k < 4; ++k) PlayerPrefs::DeleteKey(NewCountKey(k));
        Load(scene);
        world.Frame();
        c = world.Find("Main Camera")->GetComponent<BankgameController>();
        ASSERT_NE(c, nullptr);
    }
    GameObject* Human(int seat) const { return world.Find(kSeatObjectNames[static_cast<size_t>(seat)]); }
    GameObject* Bot(int seat) const { return world.Find(std::string("AI") + SeatColorName(seat)); }
    static ChikkenPlayer* Carrier(GameObject* o) { return o ? o->GetComponent<ChikkenPlayer>() : nullptr; }
    int Living(const std::string& name) const {
        int n = 0;
        for (auto& o : world.objects())
            if (o->name == name && !o->IsDestroying()) ++n;
        return n;
    }
    int LooseItems() const {
        int n = 0;
        for (auto& o : world.objects())
            if (o->CompareTag("Chikken") && !o->IsDestroying()) ++n;
        return n;
    }
    // Every seat's points key, -1 when it was never written.
    static std::vector<int> Points() {
        std::vector<int> p;
        for (int k = 0; k < 4; ++k)
            p.push_back(PlayerPrefs::HasKey(NewCountKey(k)) ? PlayerPrefs::GetInt(NewCountKey(k)) : -1);
        return p;
    }
    // Runs frames until `done` holds, at most `seconds`; false if it never did.
    template <class F>
    bool FramesUntil(F done, double seconds) {
        for (int i = 0; i < static_cast<int>(seconds * 60); ++i) {
            if (done()) return true;
            world.Frame();
        }
        return done();
    }

    BankgameController* c = nullptr;
};

// One match through the headless runner: the trace as JSON events.
struct SimRun {
    std::vector<nlohmann::json> events;
    int status = -1;
    std::string err;

    double ShownAt(const std::string& object) const {
        for (auto& e : events)
            if (e["event"] == "ui" && e["object"] == object && e["active"] == true) return e["t"];
        return -1;
    }
    // The last text a label showed, or "".
    std::string LastText(const std::string& object) const {
        std::string t;
        for (auto& e : events)
            if (e["event"] == "text" && e["object"] == object) t = e["text"];
        return t;
    }
    const nlohmann::json& EndPrefs() const { return events.back()["prefs"]; }
};

inline SimRun RunSim(const std::string& args) {
    SimRun r;
    const std::string errPath = testing::TempDir() + "/carrier-sim-" + std::to_string(getpid()) + ".txt";
    const std::string cmd = std::string("'") + JV_BINARY + "' sim " + args + " 2>'" + errPath + "'";
    FILE* p = popen(cmd.c_str(), "r");
    if (!p) return r;
    std::string out;
    std::array<char, 8192> buf;
    size_t n;
    while ((n = fread(buf.data(), 1, buf.size(), p)) > 0) out.append(buf.data(), n);
    const int st = pclose(p);
    r.status = WIFEXITED(st) ? WEXITSTATUS(st) : -1;
    for (size_t start = 0; start < out.size();) {
        size_t end = out.find('\n', start);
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

// Place points a four-seat match gives for these final scores, ties below
// the top sharing the best place their score holds.
inline std::array<int, 4> ExpectedPoints(const std::array<int, 4>& scores) {
    static constexpr int kPlace[4] = {3, 2, 1, 0};
    std::array<int, 4> out{};
    const int top = *std::max_element(scores.begin(), scores.end());
    for (int k = 0; k < 4; ++k) {
        if (top == 0) {
            out[static_cast<size_t>(k)] = 0;
            continue;
        }
        int better = 0;
        for (int s : scores) better += s > scores[static_cast<size_t>(k)];
        out[static_cast<size_t>(k)] = kPlace[better];
    }
    return out;
}

}  // namespace jv::test

namespace jv::test {

// Holds every seat still, so only what a test does moves anything.
inline void HoldEveryone(BankgameController& c) {
    for (auto& p : c.ActivePlayers)
        if (GameObject* o = p.get())
            if (auto* cp = o->GetComponent<ChikkenPlayer>()) cp->IsSMove = false;
}

// A one-player match in cups mode through the headless runner: the idle
// human and three bots play until the match ends, by its clock after
// `clockSeconds` or earlier when `endsEarly` says the scores allow it; the
// place points follow the scores and the scoreboard comes 3 s later.
template <class EarlyEnd>
void ExpectCupsMatchEndsWithPointsByScore(const std::string& scene, double clockSeconds, EarlyEnd endsEarly) {
    SimRun r = RunSim("--scene " + scene + " --set PlayerNumers=1 --set NeedBot=1 --set IsCups=1 --seconds " +
                      std::to_string(static_cast<int>(clockSeconds) + 8));
    ASSERT_EQ(r.status, 0) << r.err;
    const double release = 73.0 / 60;  // StartGame, 1.2 s after the scene's first frame
    const double over = r.ShownAt("GameOverPanel");
    ASSERT_GT(over, release) << "the match never ended";
    std::array<int, 4> scores{};
    for (int k = 0; k < 4; ++k) {
        const std::string shown = r.LastText(std::string("ColorText") + SeatColorName(k));
        scores[static_cast<size_t>(k)] = shown.empty() ? 0 : std::stoi(shown);
    }
    if (std::abs(over - (release + clockSeconds)) > 1e-6) {
        EXPECT_TRUE(endsEarly(scores)) << "ended at " << over << " with the clock still running";
    }
    EXPECT_EQ(scores[0], 0) << "the idle human scores nothing";
    EXPECT_GT(scores[1] + scores[2] + scores[3], 0) << "the bots deliver";
    EXPECT_EQ(r.LastText("TimerText"), "00 : 00");
    const std::array<int, 4> expected = ExpectedPoints(scores);
    const nlohmann::json& prefs = r.EndPrefs();
    for (int k = 0; k < 4; ++k) {
        const std::string key = NewCountKey(k);
        ASSERT_TRUE(prefs.contains(key)) << key;
        EXPECT_EQ(prefs[key].get<int>(), expected[static_cast<size_t>(k)]) << key;
    }
    double scoreboard = -1;
    for (auto& e : r.events)
        if (e["event"] == "scene" && e["name"] == "TournamentScene") scoreboard = e["t"];
    EXPECT_NEAR(scoreboard, over + 3, 1e-6);
}

}  // namespace jv::test
