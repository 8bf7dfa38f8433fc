// A battleground match of 1 + 20 bots simulated headless, tick by tick, as
// a single game (or a network host) runs it, on the arena's own boxes and
// on the 3D physics layer (Bullet) as the battleground scene runs it.
// Counters: CPU time per tick, ray casts per tick (the bots' sight lines and
// every shot), the share of the tick spent in ray casts and, on the physics
// layer, in Bullet's queries altogether (ray casts and the capsule moves'
// sphere overlaps).
#include <benchmark/benchmark.h>

#include <chrono>
#include <cstdint>

#include "platform/engine/world.h"
#include "platform/shooter/bot.h"
#include "platform/shooter/match.h"
#include "platform/shooter/physics_arena.h"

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
        const int fighters = static_cast<int>(state.range(0));
        for (int i = 0; i < fighters; ++i)
            bots.Add(m.AddCharacter("n" + std::to_string(i), i == 0 ? 0 : -1, i == 0 ? 300 : 100));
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
// 1 + 20 bots as the front menu allows, and 1 + 100 to see how it grows.
BENCHMARK(BM_ShooterMatchTick)->Arg(21)->Arg(101)->Unit(benchmark::kMillisecond)->Iterations(20);

// Times every query it passes on to the physics layer.
class TimedQueries : public jv::shooter::ArenaQueries {
public:
    explicit TimedQueries(const ArenaQueries& inner) : inner_(inner) {}
    bool RayCast(jv::Vector3 o, jv::Vector3 d, float maxDistance, jv::shooter::RayHit& hit) const override {
        ++rays_;
        auto t0 = Clock::now();
        bool r = inner_.RayCast(o, d, maxDistance, hit);
        raySeconds += std::chrono::duration<double>(Clock::now() - t0).count();
        return r;
    }
    jv::Vector3 MoveCapsule(jv::Vector3 feet, float radius, float height, jv::Vector3 delta, float step,
                            bool& grounded) const override {
        auto t0 = Clock::now();
        jv::Vector3 r = inner_.MoveCapsule(feet, radius, height, delta, step, grounded);
        moveSeconds += std::chrono::duration<double>(Clock::now() - t0).count();
        return r;
    }
    mutable double raySeconds = 0, moveSeconds = 0;

private:
    const ArenaQueries& inner_;
};

void BM_ShooterMatchTickOnPhysics(benchmark::State& state) {
    double tickSeconds = 0, raySeconds = 0, moveSeconds = 0;
    std::int64_t ticks = 0;
    std::uint64_t rays = 0, seed = 1;
    for (auto _ : state) {
        jv::World world;
        Arena arena = Arena::Standard();
        std::unique_ptr<jv::shooter::PhysicsArena> physics;
        world.RegisterScene("arena", [&] { physics = std::make_unique<jv::shooter::PhysicsArena>(arena, jv::CreateObject("Colliders")); });
        world.LoadSceneNow("arena");
        world.Frame();
        TimedQueries timed(*physics);
        Match m(arena, seed);
        seed = seed % 20 + 1;
        m.UseQueries(&timed);
        BotDriver bots(m.arena());
        for (int i = 0; i < 21; ++i) bots.Add(m.AddCharacter("n" + std::to_string(i), i == 0 ? 0 : -1, i == 0 ? 300 : 100));
        auto t0 = Clock::now();
        while (!m.over() && m.tick() < 60 * 300) {
            bots.Drive(m);
            m.Step();
        }
        tickSeconds += std::chrono::duration<double>(Clock::now() - t0).count();
        ticks += m.tick();
        rays += timed.rayCount();
        raySeconds += timed.raySeconds;
        moveSeconds += timed.moveSeconds;
    }
    state.counters["us_per_tick"] = tickSeconds / static_cast<double>(ticks) * 1e6;
    state.counters["rays_per_tick"] = static_cast<double>(rays) / static_cast<double>(ticks);
    state.counters["ray_share"] = raySeconds / tickSeconds;
    state.counters["bullet_share"] = (raySeconds + moveSeconds) / tickSeconds;
    state.counters["ticks_per_match"] = static_cast<double>(ticks) / static_cast<double>(state.iterations());
}
BENCHMARK(BM_ShooterMatchTickOnPhysics)->Unit(benchmark::kMillisecond)->Iterations(20);

}  // namespace

BENCHMARK_MAIN();
