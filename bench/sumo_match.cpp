// One-player sumo matches (the human idle, three bots) simulated from the
// scene load to the end of the match, as the headless runner plays them.
// Counters: game seconds per wall second, and the whole loop's time over
// the time Box2D spends in its own step (what our engine costs on top).
#include <benchmark/benchmark.h>

#include <chrono>
#include <cstdint>

#include "games/sumo/sumo_game_controller.h"
#include "games/sumo/sumo_scene.h"
#include "platform/engine/world.h"
#include "platform/host/host.h"
#include "platform/input/input.h"
#include "platform/physics2d/physics2d.h"
#include "platform/store/player_prefs.h"
#include "platform/store/settings_store.h"

namespace {

using Clock = std::chrono::steady_clock;

void BM_SumoMatch(benchmark::State& state) {
    jv::SettingsStore::Scope store;
    jv::ScriptedHost host;
    jv::Host::SetActivity(&host);
    double gameSeconds = 0, loopSeconds = 0, box2dSeconds = 0;
    std::int64_t matches = 0, unfinished = 0;
    std::uint64_t seed = 1;
    for (auto _ : state) {
        jv::World world;
        world.System<jv::HostSystem>();
        world.System<jv::InputSystem>();
        world.RegisterScene("Sumo", jv::BuildSumoScene);
        world.random().Seed(seed);
        seed = seed % 20 + 1;  // a spread of matches, the same spread every run
        jv::PlayerPrefs::SetInt("PlayerNumers", 1);
        jv::PlayerPrefs::SetInt("IsCups", 0);

        auto t0 = Clock::now();
        world.LoadSceneNow("Sumo");
        auto* controller = jv::Find("Main Camera")->GetComponent<jv::SumoGameController>();
        const std::int64_t limit = 120 * 60;
        while (!controller->IsGameOver && world.frameCount() < limit) world.Frame();
        loopSeconds += std::chrono::duration<double>(Clock::now() - t0).count();

        gameSeconds += world.time();
        box2dSeconds += jv::Physics2DSystem::Of(world).stepSeconds();
        ++matches;
        unfinished += controller->IsGameOver ? 0 : 1;
    }
    jv::Host::SetActivity(nullptr);
    state.counters["game_s_per_wall_s"] = gameSeconds / loopSeconds;
    state.counters["total_over_box2d"] = loopSeconds / box2dSeconds;
    state.counters["game_s_per_match"] = gameSeconds / static_cast<double>(matches);
    state.counters["unfinished"] = static_cast<double>(unfinished);
}
BENCHMARK(BM_SumoMatch)->Unit(benchmark::kMillisecond)->Iterations(40);

}  // namespace

BENCHMARK_MAIN();
