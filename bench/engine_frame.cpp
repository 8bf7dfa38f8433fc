// Headless frame rate of the engine on a small arena: four dynamic bodies
// with four components each, pushed around for a 60-second match.
#include <benchmark/benchmark.h>

#include <chrono>
#include <ctime>

#include "platform/engine/game_object.h"
#include "platform/engine/transform.h"
#include "platform/engine/world.h"
#include "platform/physics2d/physics2d.h"
#include "platform/store/settings_store.h"

namespace jv {
namespace {

// Pushes its body with a force of constant size whose direction turns 3 degrees per fixed step, a
// full circle in 120 steps. The object must also carry a Rigidbody2D, since the pointer is used
// unchecked.
class Pusher : public Component {
public:
    float angle = 0;
    void FixedUpdate() override {
        angle += 3.0f;
        auto* rb = GetComponent<Rigidbody2D>();
        Vector2 dir{std::cos(angle * 0.0174533f), std::sin(angle * 0.0174533f)};
        rb->AddForce(dir * 20.0f);
    }
};

// Adds up the path length from the change in position between one Update and the next, so it
// measures the distance moved, not the displacement.
class Watcher : public Component {
public:
    float travelled = 0;
    Vector2 last;
    void Update() override {
        Vector2 p = transform().position2D();
        travelled += (p - last).magnitude();
        last = p;
    }
};

void BuildArena() {
    World::BuildBatch batch(World::Current());
    GameObject* ring = CreateObject("Arena");
    auto* edge = ring->AddComponent<EdgeCollider2D>();
    // 32 points on a circle of radius 8; loop joins the last to the first, closing the ring around
    // the pieces.
    for (int i = 0; i < 32; ++i) {
        float a = static_cast<float>(i) / 32 * 6.2831853f;
        edge->points.push_back({8 * std::cos(a), 8 * std::sin(a)});
    }
    edge->loop = true;
    for (int k = 0; k < 4; ++k) {
        GameObject* o = CreateObject("Piece" + std::to_string(k));
        o->tag = "Player";
        // The pieces start at x = -3, -1, 1 and 3, leaving 0.8 between circles of radius 0.6.
        // Their push angles start 90 degrees apart.
        o->transform().SetPosition2D({static_cast<float>(k) * 2 - 3, 0});
        auto* rb = o->AddComponent<Rigidbody2D>();
        rb->SetGravityScale(0);
        rb->SetDrag(1);
        o->AddComponent<CircleCollider2D>()->radius = 0.6f;
        o->AddComponent<Pusher>()->angle = static_cast<float>(k) * 90;
        o->AddComponent<Watcher>();
    }
}

// Processor time used by all threads of the process; time spent waiting or preempted does not
// count, unlike on a wall clock.
double CpuSeconds() {
    timespec ts{};
    clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &ts);
    return static_cast<double>(ts.tv_sec) + static_cast<double>(ts.tv_nsec) * 1e-9;
}

void BM_ArenaMatch(benchmark::State& state) {
    SettingsStore::Scope store;
    double gameSeconds = 0, cpu = 0, step = 0;
    for (auto _ : state) {
        World world;
        world.RegisterScene("Arena", BuildArena);
        world.LoadSceneNow("Arena");
        // Read after the scene has loaded, so building the arena stays out of both counters.
        double c0 = CpuSeconds();
        // 3600 frames at 60 a second make the 60 game seconds added below.
        world.Frames(60 * 60);
        cpu += CpuSeconds() - c0;
        step += Physics2DSystem::Of(world).stepSeconds();
        gameSeconds += 60;
    }
    state.counters["realtime_x"] = gameSeconds / cpu;
    state.counters["cpu_per_box2d_step"] = step > 0 ? cpu / step : 0;
}
BENCHMARK(BM_ArenaMatch)->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace jv

BENCHMARK_MAIN();
