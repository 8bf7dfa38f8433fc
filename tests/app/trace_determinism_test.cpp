// Every registered scene, run twice in one process with the same seed and
// script, gives the same trace byte for byte; the second run comes after
// every other scene has run, so state left behind by an earlier world (a
// cache, a counter, a static) shows up as a difference.
#include <gtest/gtest.h>
#include <unistd.h>

#include <fstream>
#include <map>
#include <sstream>
#include <string>
#include <vector>

#include "app/scene_list.h"
#include "app/session.h"
#include "platform/engine/world.h"

namespace jv {
namespace {

std::string Trace(const std::string& scene, const std::string& script, int players) {
    RunOptions o;
    o.scene = scene;
    o.seconds = 20;
    o.secondsGiven = true;
    o.seed = 11;
    o.memoryStore = true;
    o.sets = {"PlayerNumers=" + std::to_string(players), "NeedBot=1"};
    o.scriptPath = script;
    o.tracePlayers = 5;
    std::ostringstream out, err;
    EXPECT_EQ(RunSim(o, out, err), 0) << scene << ": " << err.str();
    return out.str();
}

TEST(TraceDeterminism, EverySceneRepeatsItsTraceAfterTheOthersRan) {
    std::string script = testing::TempDir() + "/" + std::to_string(getpid()) + "-determinism.txt";
    std::ofstream(script) << "0.5 stick 0 1 0.5\n1.0 tap 0\n2.0 press 1\n3.5 release 1\n"
                             "4.0 stick 1 -1 0\n6.0 stick 0 0 -1\n8.0 tap 1\n";
    std::vector<std::string> scenes;
    {
        World probe;
        RegisterGameScenes(probe);
        for (auto& s : probe.Scenes()) scenes.push_back(s.first);
    }
    ASSERT_FALSE(scenes.empty());
    std::map<std::string, std::string> first;
    for (const std::string& s : scenes) first[s] = Trace(s, script, 2);
    for (const std::string& s : scenes) {
        std::string again = Trace(s, script, 2);
        EXPECT_FALSE(again.empty()) << s;
        EXPECT_TRUE(again == first[s]) << s << ": the second run's trace differs";
    }
}

}  // namespace
}  // namespace jv
