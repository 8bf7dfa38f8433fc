// The three capture-the-flag arenas, one player and five bots, 60 game
// seconds each from the scene load, as the headless runner plays them.
// Counters: game seconds per wall second, and the whole loop's time over
// the time Box2D spends in its own step.
#include <benchmark/benchmark.h>

#include <chrono>
#include <cstdint>
#include <string>

#include "games/tanks/flag_scene.h"
#include "platform/engine/world.h"
#include "platform/host/host.h"
#include "platform/input/input.h"
#include "platform/physics2d/physics2d.h"
#include "platform/store/player_prefs.h"
#include "platform/store/settings_store.h"
#include "shell/stored_keys.h"

namespace {

using Clock = std::chrono::steady_clock;

void BM_TankFlag(benchmark::State& state) {
    static void (*const kBuild[])() = {jv::BuildTankFlag1, jv::BuildTankFlag2, jv::BuildTankFlag3};
    const int map = static_cast<int>(state.range(0));
    jv::SettingsStore::Scope store;
    jv::ScriptedHost host;
    jv::Host::SetActivity(&host);
    double gameSeconds = 0, loopSeconds = 0, box2dSeconds = 0;
    std::uint64_t seed = 1;
    for (auto _ : state) {
        jv::World world;
        world.System<jv::HostSystem>();
        world.System<jv::InputSystem>();
        const std::string scene = "TankFlag" + std::to_string(map);
        world.RegisterScene(scene, kBuild[map - 1]);
        world.random().Seed(seed);
        seed = seed % 10 + 1;
        jv::PlayerPrefs::SetInt(jv::keys::kPlayerNumers, 1);
        jv::PlayerPrefs::SetInt(jv::keys::kNeedBot, 1);
        jv::PlayerPrefs::SetInt(jv::keys::kIsCups, 0);

        auto t0 = Clock::now();
        world.LoadSceneNow(scene);
        while (world.frameCount() < 60 * 60) world.Frame();
        loopSeconds += std::chrono::duration<double>(Clock::now() - t0).count();
        gameSeconds += world.time();
        box2dSeconds += jv::Physics2DSystem::Of(world).stepSeconds();
    }
    jv::Host::SetActivity(nullptr);
    state.counters["game_s_per_wall_s"] = gameSeconds / loopSeconds;
    state.counters["total_over_box2d"] = loopSeconds / box2dSeconds;
}
BENCHMARK(BM_TankFlag)->DenseRange(1, 3)->Unit(benchmark::kMillisecond)->Iterations(10);

}  // namespace

BENCHMARK_MAIN();
