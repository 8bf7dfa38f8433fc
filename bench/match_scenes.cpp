// Every registered 2D match scene played headlessly for 60 game seconds with
// one idle human and three bots, as `jollyvale sim --scene X --seconds 60
// --set PlayerNumers=1 --set NeedBot=1` plays it (without printing a trace).
// The scenes come from the app's scene list: a scene whose load brings up a
// match controller and 2D physics is a 2D match, so a new game joins here
// by being registered.
//
// Counters per scene: realtime_x (game seconds per second of the whole
// run, scene load included) and total_over_box2d (the run's time over the
// time spent inside b2World::Step: what the engine and the game cost on top
// of the physics). Both are wall-clock: run on a quiet machine. Process
// start-up is not in these figures; bench/realtime.sh times the whole
// command, bench/callgrind_ratio.sh counts instructions.
#include <benchmark/benchmark.h>

#include <chrono>
#include <string>
#include <vector>

#include "app/scene_list.h"
#include "app/session.h"
#include "platform/engine/world.h"
#include "platform/host/host.h"
#include "platform/input/input.h"
#include "platform/physics2d/physics2d.h"
#include "platform/store/player_prefs.h"
#include "platform/store/settings_store.h"
#include "shell/match_controller.h"

namespace jv {
namespace {

// The physics system times its steps on this clock too, so the ratio
// compares like with like.
double Seconds() {
    return std::chrono::duration<double>(std::chrono::steady_clock::now().time_since_epoch()).count();
}

RunOptions MatchRun(const std::string& scene) {
    RunOptions o;
    o.scene = scene;
    o.seconds = 60;
    o.secondsGiven = true;
    o.memoryStore = true;
    o.sets = {"PlayerNumers=1", "NeedBot=1"};
    return o;
}

// Loads every registered scene once, seated as the benchmark plays it.
std::vector<std::string> MatchScenes2D() {
    std::vector<std::string> names;
    {
        World probe;
        RegisterGameScenes(probe);
        for (auto& s : probe.Scenes()) names.push_back(s.first);
    }
    std::vector<std::string> matches;
    for (const std::string& name : names) {
        Session session;
        std::string error;
        if (!session.Prepare(MatchRun(name), error) || !session.Start(error)) continue;
        World& w = session.world();
        if (w.FindObjectOfType<MatchController>() && w.FindSystem<Physics2DSystem>()) matches.push_back(name);
    }
    return matches;
}

void BM_Match(benchmark::State& state, const std::string& scene) {
    double wall = 0, step = 0, game = 0;
    for (auto _ : state) {
        Session session;
        std::string error;
        double c0 = Seconds();
        if (!session.Prepare(MatchRun(scene), error) || !session.Start(error)) {
            state.SkipWithError(error.c_str());
            return;
        }
        while (!session.finished()) session.Frame();
        wall += Seconds() - c0;
        if (auto* physics = session.world().FindSystem<Physics2DSystem>()) step += physics->stepSeconds();
        game += session.world().unscaledTime();
    }
    state.counters["realtime_x"] = wall > 0 ? game / wall : 0;
    state.counters["total_over_box2d"] = step > 0 ? wall / step : 0;
}

}  // namespace
}  // namespace jv

int main(int argc, char** argv) {
    for (const std::string& scene : jv::MatchScenes2D())
        benchmark::RegisterBenchmark(scene.c_str(), jv::BM_Match, scene)
            ->Unit(benchmark::kMillisecond)
            ->Iterations(3)
            ->Repetitions(7)
            ->ReportAggregatesOnly(true);
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
