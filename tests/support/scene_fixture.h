#pragma once

// What a scene test needs: a world with the input and host systems, an
// in-memory settings store, the scripted host and a trace recorder.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/engine/trace.h"
#include "platform/engine/world.h"
#include "platform/host/host.h"
#include "platform/input/input.h"
#include "platform/store/player_prefs.h"
#include "platform/store/settings_store.h"

namespace jv::test {

class SceneFixture : public ::testing::Test {
protected:
    SceneFixture() {
        Host::SetActivity(&host);
        Host::ClearExitRequest();
        world.System<HostSystem>();
        world.System<InputSystem>();
    }
    ~SceneFixture() override { Host::SetActivity(nullptr); }

    void Load(const std::string& scene) { ASSERT_TRUE(world.LoadSceneNow(scene)) << scene; }
    // Empty stand-ins for where a match goes when it ends.
    void RegisterMatchExits() {
        world.RegisterScene("menu", [] {});
        world.RegisterScene("TournamentScene", [] {});
    }
    // The hand-off keys a match reads when its scene starts.
    static void StoreSeats(int players, int needBot, int cups) {
        PlayerPrefs::SetInt("PlayerNumers", players);
        PlayerPrefs::SetInt("NeedBot", needBot);
        PlayerPrefs::SetInt("IsCups", cups);
    }
    void Seconds(double s) { world.RunSeconds(s); }
    InputSystem& input() { return world.System<InputSystem>(); }

    // Game seconds of the first "ui" event showing `object`, or -1.
    double ShownAt(const std::string& object) const {
        for (const TraceEvent* e : trace.Of("ui"))
            if (e->Text("object") == object && e->Field("active") && std::get<bool>(*e->Field("active"))) return e->t;
        return -1;
    }
    int HostCalls(const std::string& method) const { return host.Count(method); }

    SettingsStore::Scope store;
    RecordingTrace trace;
    ScriptedHost host;
    World world;
};

}  // namespace jv::test
