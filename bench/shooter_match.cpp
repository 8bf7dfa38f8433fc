// A battleground match of 1 + 20 bots simulated headless, tick by tick, as
// a single game (or a network host) runs it. Counters: CPU time per tick,
// the bots' ray casts per tick and the share of the tick they take (each
// ray timed on its own against the same arena), and the share of Bullet
// (none: the kit collides against the arena's boxes itself).
#include <benchmark/benchmark.h>

#include <chrono>
#include <cstdint>

#include "platform/shooter/bot.h"
#include "platform/shooter/match.h"

namespace {

using Clock = std::chrono::steady_clock;
using jv::shooter::Arena;
using jv::shooter::BotDriver;
using jv::shooter::Match;

void BM_ShooterMatchTick(benchmark::State& state) {
    double tickSeconds = 0;
    std::int64_t ticks = 0;
    std::uint64_t rays = 0, seed = 1;
    for (auto _ : state) {
        Match m(Arena::Standard(), seed);
        seed = seed % 20 + 1;
        BotDriver bots(m.arena());
        // The player as a bot, so the match plays to its end.
        for (int i = 0; i < 21; ++i) bots.Add(m.AddCharacter("n" + std::to_string(i), i == 0 ? 0 : -1, i == 0 ? 300 : 100));
        const std::uint64_t rays0 = m.arena().rayCount();
        auto t0 = Clock::now();
        while (!m.over() && m.tick() < 60 * 300) {
            bots.Drive(m);
            m.Step();
        }
        tickSeconds += std::chrono::duration<double>(Clock::now() - t0).count();
        ticks += m.tick();
        rays += m.arena().rayCount() - rays0;
    }
    // The cost of one ray against the arena, line-of-sight length.
    Arena a = Arena::Standard();
    jv::shooter::RayHit hit;
    const int kRays = 200000;
    auto r0 = Clock::now();
    int hits = 0;
    for (int i = 0; i < kRays; ++i) {
        float ang = static_cast<float>(i) * 0.013f;
        jv::Vector3 o{std::sin(ang) * 30, 1.6f, std::cos(ang) * 30};
        jv::Vector3 d = jv::Vector3{-o.x, -0.3f, -o.z}.normalized();
        hits += a.RayCast(o, d, 60, hit) ? 1 : 0;
    }
    benchmark::DoNotOptimize(hits);
    double perRay = std::chrono::duration<double>(Clock::now() - r0).count() / kRays;
    double perTick = tickSeconds / static_cast<double>(ticks);
    double raysPerTick = static_cast<double>(rays) / static_cast<double>(ticks);
    state.counters["us_per_tick"] = perTick * 1e6;
    state.counters["rays_per_tick"] = raysPerTick;
    state.counters["ray_share"] = raysPerTick * perRay / perTick;
    state.counters["bullet_share"] = 0;
    state.counters["ticks_per_match"] = static_cast<double>(ticks) / static_cast<double>(state.iterations());
}
BENCHMARK(BM_ShooterMatchTick)->Unit(benchmark::kMillisecond)->Iterations(20);

}  // namespace

BENCHMARK_MAIN();
