#pragma once

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "games/run/player_script.h"
#include "games/run/run_game_controller.h"
#include "games/run/run_level.h"
#include "games/run/run_scene.h"
#include "platform/engine/game_object.h"
#include "platform/store/player_prefs.h"
#include "shell/seats.h"
#include "tests/support/scene_fixture.h"

namespace jv::test {

// Courses small enough to reason about: a floor and a ceiling, the finish
// line at x 24 and, far beyond where anyone runs in a test, the pieces a
// test drops a runner on: spikes (58 to 62), a deadly area (66), a boost
// pad (70), "Ground2" (76 to 84) and "Ground3" (84 to 92) floors.
inline const char* kOpenCourse = R"(
[view]
start 0 0
end 20 0
movespeed 4
spawn 2 -2.6
[pieces]
floor 28 -4.2 96 2.4
ground2 80 -4.2 8 2.4
ground3 88 -4.2 8 2.4
floor 106 -4.2 28 2.4
ceiling 50 4.2 140 2.4
spikes 60 -2.8 4 0.4
deadly 66 -2 1 2
boost 70 -2.5 1 1.2
saw 50 -2.4 0.5 200
finish 24
)";
// The same with a wall from floor to ceiling before the line: nobody gets by.
inline const char* kWalledCourse = R"(
[view]
start 0 0
end 12 0
movespeed 4
spawn 2 -2.6
[pieces]
floor 40 -4.2 120 2.4
ceiling 40 4.2 120 2.4
spikes 60 -2.8 4 0.4
block 19 0 1 6
finish 24
)";

inline RunLevel ParsedCourse(const char* text) {
    std::string error;
    auto level = ParseRunLevel("test-course", text, error);
    EXPECT_TRUE(level) << error;
    return level ? *level : RunLevel{};
}

class RunFixture : public SceneFixture {
protected:
    RunFixture() {
        static RunLevel open, walled;
        open = ParsedCourse(kOpenCourse);
        walled = ParsedCourse(kWalledCourse);
        world.RegisterScene("OpenCourse", [] { BuildRunCourse(&open); });
        world.RegisterScene("WalledCourse", [] { BuildRunCourse(&walled); });
        world.RegisterScene("SampleScene", BuildSampleScene);
        world.RegisterScene("RunMap2", BuildRunMap2);
        world.RegisterScene("RunMap3", BuildRunMap3);
        world.RegisterScene("RunMap4", BuildRunMap4);
        RegisterMatchExits();
    }
    void Play(const std::string& scene, int players, int needBot, int cups = 0) {
        StoreSeats(players, needBot, cups);
        for (int k = 0; k < 4; ++k) PlayerPrefs::DeleteKey(NewCountKey(k));
        Load(scene);
        world.Frame();
        c = world.Find("Main Camera")->GetComponent<RunGameController>();
        ASSERT_NE(c, nullptr);
    }
    GameObject* Runner(int seat) const { return c->Player[static_cast<size_t>(seat)].get(); }
    PlayerScript* Script(int seat) const {
        GameObject* r = Runner(seat);
        return r ? r->GetComponent<PlayerScript>() : nullptr;
    }
    void DropAt(int seat, Vector2 at) { Runner(seat)->transform().SetPosition(at); }
    // The seated runners from the front of the grid to the back.
    std::vector<int> GridOrder() const {
        std::vector<int> seats;
        for (int k = 0; k < 4; ++k)
            if (Runner(k) && Runner(k)->activeSelf()) seats.push_back(k);
        std::sort(seats.begin(), seats.end(), [this](int a, int b) {
            return Runner(a)->transform().position().x > Runner(b)->transform().position().x;
        });
        return seats;
    }
    // Onto the spikes: the runner goes out in the next physics step.
    void PutOut(int seat) { DropAt(seat, {59 + static_cast<float>(seat) * 0.7f, -2.55f}); }
    void Finish(int seat) { DropAt(seat, {24, -2.6f}); }
    std::vector<int> Points() const {
        std::vector<int> p;
        for (int k = 0; k < 4; ++k) p.push_back(PlayerPrefs::HasKey(NewCountKey(k)) ? PlayerPrefs::GetInt(NewCountKey(k)) : -1);
        return p;
    }
    bool Shown(const std::string& name) const {
        GameObject* o = world.Find(name);
        return o && o->activeSelf();
    }
    RunGameController* c = nullptr;
};

}  // namespace jv::test
