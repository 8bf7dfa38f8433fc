// A network battleground's host with 4 players on loopback and 16 bots,
// against a single game's match of the same 20 characters, both in this
// run, on the arena's own boxes and on the physics layer (as the
// battleground scene runs the match). Counters: host CPU per tick (reading
// the network, the bots' brains, the match step, snapshots and events out)
// and its parts, the single game's CPU per tick (brains and step), their
// ratio (goal: at most 2), the datagrams the host sends and reads per tick
// (each a system call, most of what serving costs), and the traffic per
// player: snapshot bytes, their bytes per second, and everything the host
// sent per second with the transport's headers. The players' characters are steered by bot brains on
// the host, read back and sent by their clients, so the host gets a real
// stream of inputs while the brains cost what they cost in the single game;
// the clients' own work is not counted. CPU is the thread's own (kernel
// time of its sends and reads included), so other programs do not count;
// both sides are timed tick by tick with the same clock, whose own cost
// (a system call, about a microsecond here) is measured and taken off.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <ctime>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include "platform/engine/world.h"
#include "platform/shooter/bot.h"
#include "platform/shooter/match.h"
#include "platform/shooter/net/net_client.h"
#include "platform/shooter/net/net_host.h"
#include "platform/shooter/physics_arena.h"

namespace {

using jv::shooter::Arena;
using jv::shooter::BotDriver;
using jv::shooter::Match;
using jv::shooter::PlayerInput;
using namespace jv::shooter::net;

constexpr int kClients = 4, kBots = 16;
constexpr std::int64_t kTicks = 60 * 60;  // a minute of play at most per match

double ThreadSeconds() {
    timespec ts{};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &ts);
    return static_cast<double>(ts.tv_sec) + static_cast<double>(ts.tv_nsec) * 1e-9;
}

// What one timed stretch costs with nothing in it: the median of many.
double ClockCost() {
    std::vector<double> d(2001);
    for (double& x : d) {
        const double a = ThreadSeconds();
        x = ThreadSeconds() - a;
    }
    std::nth_element(d.begin(), d.begin() + 1000, d.end());
    return d[1000];
}

// The arena's boxes, or the same arena on a physics world of its own.
struct Field {
    explicit Field(bool physics) {
        if (!physics) return;
        world.RegisterScene("arena", [this] {
            colliders = std::make_unique<jv::shooter::PhysicsArena>(arena, jv::CreateObject("Colliders"));
        });
        world.LoadSceneNow("arena");
        world.Frame();
    }
    void Use(Match& m) const { m.UseQueries(colliders.get()); }
    jv::World world;
    Arena arena = Arena::Standard();
    std::unique_ptr<jv::shooter::PhysicsArena> colliders;
};

struct Totals {
    double service = 0, brains = 0, step = 0;  // seconds
    std::int64_t ticks = 0;
    double clock = 0;  // the cost of one timed stretch, taken off each
    double PerTick(double s) const { return (s / static_cast<double>(ticks) - clock) * 1e6; }
};

// The single game: the players' four characters first, as on the host.
void SingleGame(std::uint64_t seed, bool physics, Totals& t) {
    Field field(physics);
    Match m(field.arena, seed);
    field.Use(m);
    BotDriver bots(m.arena());
    for (int i = 0; i < kClients; ++i) bots.Add(m.AddCharacter("玩家" + std::to_string(i + 1), i + 1, 100));
    for (int i = 0; i < kBots; ++i) bots.Add(m.AddCharacter("机器人" + std::to_string(i + 1), -1, 100));
    while (!m.over() && m.tick() < kTicks) {
        const double t0 = ThreadSeconds();
        bots.Drive(m);
        const double t1 = ThreadSeconds();
        m.Step();
        const double t2 = ThreadSeconds();
        t.brains += t1 - t0;
        t.step += t2 - t1;
    }
    t.ticks += m.tick();
}

struct Traffic {
    std::uint64_t snapshotBytes = 0, snapshots = 0;  // to one player
    std::uint64_t sentBytes = 0;                     // to all
    std::uint64_t sentDatagrams = 0, receivedDatagrams = 0;  // by the host, the transport's own included
};

bool Hosted(std::uint64_t seed, bool physics, int snapshotInterval, Totals& t, Traffic& traffic) {
    Field field(physics);
    Match m(field.arena, seed);
    field.Use(m);
    BotDriver bots(m.arena());
    HostSettings s;
    s.bindAddress = "127.0.0.1";
    s.hostPlays = false;
    s.snapshotInterval = snapshotInterval;
    NetHost host(m, s);
    if (!host.Listen()) return false;
    std::vector<std::unique_ptr<NetClient>> clients;
    for (int i = 0; i < kClients; ++i) {
        clients.push_back(std::make_unique<NetClient>());
        clients.back()->Connect("127.0.0.1", host.port(), "玩家" + std::to_string(i + 1));
        clients.back()->SetReady(true);  // goes out once the host has taken it in
    }
    auto pumpUntil = [&](auto done) {
        for (int i = 0; i < 20000 && !done(); ++i) {
            for (auto& c : clients) c->Service();
            host.Service();
            std::this_thread::yield();
        }
        return done();
    };
    if (!pumpUntil([&] { return host.playerCount() == kClients && host.AllReady(); }) || !host.Start()) return false;
    if (!pumpUntil([&] {
            for (auto& c : clients)
                if (!c->welcomed()) return false;
            return true;
        }))
        return false;
    for (auto& c : clients) bots.Add(c->characterId());
    for (int i = 0; i < kBots; ++i) bots.Add(m.AddCharacter("机器人" + std::to_string(i + 1), -1, 100));
    std::vector<PlayerInput> steer(kClients);
    const HostStats before = host.stats();
    while (!m.over() && m.tick() < kTicks) {
        for (std::size_t i = 0; i < clients.size(); ++i) {
            clients[i]->Service();
            clients[i]->SendInput(steer[i]);
        }
        const double t0 = ThreadSeconds();
        host.Service();
        const double t1 = ThreadSeconds();
        bots.Drive(m);
        for (std::size_t i = 0; i < clients.size(); ++i) steer[i] = m.character(clients[i]->characterId()).input;
        const double t2 = ThreadSeconds();
        host.Tick();
        const double t3 = ThreadSeconds();
        t.service += t1 - t0;
        t.brains += t2 - t1;
        t.step += t3 - t2;
        if (m.tick() % snapshotInterval == 0) {
            traffic.snapshotBytes += host.stats().lastSnapshotBytes;
            ++traffic.snapshots;
        }
    }
    t.ticks += m.tick();
    traffic.sentBytes += host.stats().sentBytes - before.sentBytes;
    traffic.sentDatagrams += host.stats().sentDatagrams - before.sentDatagrams;
    traffic.receivedDatagrams += host.stats().receivedDatagrams - before.receivedDatagrams;
    return true;
}

void BM_NetHostTick(benchmark::State& state) {
    const int interval = static_cast<int>(state.range(0));
    const bool physics = state.range(1) != 0;
    Totals single, host;
    single.clock = host.clock = ClockCost();
    Traffic traffic;
    std::uint64_t seed = 1;
    int failed = 0;
    for (auto _ : state) {
        SingleGame(seed, physics, single);
        if (!Hosted(seed, physics, interval, host, traffic)) ++failed;
        seed = seed % 20 + 1;
    }
    if (host.ticks == 0 || single.ticks == 0) {
        state.SkipWithError("the loopback host never got going");
        return;
    }
    const double hostUs = host.PerTick(host.service) + host.PerTick(host.brains) + host.PerTick(host.step);
    const double singleUs = single.PerTick(single.brains) + single.PerTick(single.step);
    const double played = static_cast<double>(host.ticks) * Match::kTick;
    state.counters["host_us_per_tick"] = hostUs;
    state.counters["host_service_us"] = host.PerTick(host.service);
    state.counters["host_brains_us"] = host.PerTick(host.brains);
    state.counters["host_tick_us"] = host.PerTick(host.step);  // NetHost::Tick: step, events, snapshots
    state.counters["single_us_per_tick"] = singleUs;
    state.counters["single_brains_us"] = single.PerTick(single.brains);
    state.counters["host_over_single"] = hostUs / singleUs;
    state.counters["snapshot_bytes"] =
        static_cast<double>(traffic.snapshotBytes) / static_cast<double>(std::max<std::uint64_t>(1, traffic.snapshots));
    state.counters["snapshot_bytes_per_s_per_client"] = static_cast<double>(traffic.snapshotBytes) / played;
    state.counters["sent_bytes_per_s_per_client"] = static_cast<double>(traffic.sentBytes) / played / kClients;
    state.counters["host_sends_per_tick"] = static_cast<double>(traffic.sentDatagrams) / static_cast<double>(host.ticks);
    state.counters["host_reads_per_tick"] =
        static_cast<double>(traffic.receivedDatagrams) / static_cast<double>(host.ticks);
    state.counters["clock_us"] = host.clock * 1e6;
    state.counters["failed_runs"] = failed;
}
// Snapshots every tick, every other and every third (the host's default);
// on the boxes and on physics.
BENCHMARK(BM_NetHostTick)
    ->ArgNames({"interval", "physics"})
    ->Args({1, 0})
    ->Args({2, 0})
    ->Args({3, 0})
    ->Args({1, 1})
    ->Args({2, 1})
    ->Args({3, 1})
    ->Unit(benchmark::kMillisecond)
    ->Iterations(10);

}  // namespace

BENCHMARK_MAIN();
