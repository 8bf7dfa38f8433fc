#include <gtest/gtest.h>
#include <enet/enet.h>

#include <cmath>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include "platform/shooter/bot.h"
#include "platform/shooter/net/enet_use.h"
#include "platform/shooter/net/net_client.h"
#include "platform/shooter/net/net_host.h"
#include "platform/shooter/net/net_message.h"

namespace jv::shooter::net {
namespace {

// A host and its clients on 127.0.0.1, all stepped by hand in this thread:
// each tick the clients send, the host reads, steps and sends, the clients
// read. Waits are counted in rounds, never in wall time. The host only
// serves unless told to play; the clients ready up and the match starts
// unless told to stay in the lobby.
struct Loopback {
    explicit Loopback(std::uint64_t seed, int clientCount, int snapshotInterval = 1, bool start = true,
                      HostSettings s = Serving())
        : match(Arena::Standard(), seed), bots(match.arena()) {
        s.snapshotInterval = snapshotInterval;
        s.bindAddress = "127.0.0.1";
        host = std::make_unique<NetHost>(match, s);
        EXPECT_TRUE(host->Listen());
        EXPECT_NE(host->port(), 0);
        host->onLeft = [this](int id) { bots.Add(id); };
        for (int i = 0; i < clientCount; ++i) AddClient("玩家" + std::to_string(i + 1));
        EXPECT_TRUE(PumpUntil([&] {
            for (auto& c : clients)
                if (!c->joined()) return false;
            return host->playerCount() == clientCount;
        }));
        if (start) StartMatch();
    }
    static HostSettings Serving() {
        HostSettings s;
        s.hostPlays = false;
        return s;
    }

    NetClient& AddClient(const std::string& name) {
        clients.push_back(std::make_unique<NetClient>());
        EXPECT_TRUE(clients.back()->Connect("127.0.0.1", host->port(), name));
        return *clients.back();
    }

    // Everyone ready, the host starts, every client has its character.
    void StartMatch() {
        for (auto& c : clients) c->SetReady(true);
        host->SetHostReady(true);
        EXPECT_TRUE(PumpUntil([&] { return host->AllReady(); }));
        EXPECT_TRUE(host->Start());
        EXPECT_TRUE(PumpUntil([&] {
            for (auto& c : clients)
                if (!c->started() || !c->welcomed()) return false;
            return true;
        }));
    }

    void Pump() {
        for (auto& c : clients) c->Service();
        host->Service();
    }
    template <class Done>
    bool PumpUntil(Done done, int rounds = 20000) {
        for (int i = 0; i < rounds; ++i) {
            if (done()) return true;
            Pump();
            std::this_thread::yield();
        }
        return done();
    }

    void AddBots(int n) {
        for (int i = 0; i < n; ++i) bots.Add(match.AddCharacter("机器人" + std::to_string(i + 1), -1, 100));
    }

    // The clients' players stand and sweep their view, firing in bursts.
    PlayerInput Scripted(int client) const {
        PlayerInput in;
        in.yaw = static_cast<float>(match.tick() % 360) + client * 90.0f;
        in.fire = match.tick() / 30 % 3 != 0;
        in.reload = match.tick() % 300 == 0;
        return in;
    }

    void Tick() {
        for (std::size_t i = 0; i < clients.size(); ++i) clients[i]->SendInput(Scripted(static_cast<int>(i)));
        host->Service();
        bots.Drive(match);
        host->Tick();
        for (auto& c : clients) c->Service();
    }

    Match match;
    BotDriver bots;
    std::unique_ptr<NetHost> host;
    std::vector<std::unique_ptr<NetClient>> clients;
    std::vector<KillMessage> kills;
};

void ExpectSameKills(const std::vector<KillMessage>& host, const NetClient& c, const std::string& who) {
    ASSERT_EQ(c.kills().size(), host.size()) << who;
    for (std::size_t i = 0; i < host.size(); ++i) {
        EXPECT_EQ(c.kills()[i].victimName, host[i].victimName) << who << " kill " << i;
        EXPECT_EQ(c.kills()[i].killerId, host[i].killerId) << who << " kill " << i;
        EXPECT_EQ(c.kills()[i].killerScore, host[i].killerScore) << who << " kill " << i;
    }
}

const Character* Winner(const Match& m) {
    for (const Character& c : m.characters())
        if (c.alive && c.rank == 1) return &c;
    return nullptr;
}

// Two players and six bots to the end: both clients hear every kill in the
// host's order and name the host's winner; their last snapshot matches it.
TEST(ShooterNetPlay, TwoClientsAgreeWithTheHostOnEveryKillAndTheWinner) {
    for (std::uint64_t seed : {3u, 11u}) {
        Loopback net(seed, 2);
        ASSERT_EQ(net.host->playerCount(), 2);
        EXPECT_NE(net.clients[0]->characterId(), net.clients[1]->characterId());
        // Each client knows the id kill messages credit it by.
        for (auto& c : net.clients)
            EXPECT_EQ(c->networkId(), net.match.character(c->characterId()).networkId);
        net.AddBots(6);
        net.match.onKill = [&](const KillMessage& k) { net.kills.push_back(k); };
        const int maxTicks = static_cast<int>(300 / Match::kTick);
        for (int t = 0; t < maxTicks && !net.match.over(); ++t) net.Tick();
        ASSERT_TRUE(net.match.over()) << "seed " << seed;
        for (int t = 0; t < 10; ++t) net.Tick();  // the last snapshots go out after the end
        ASSERT_TRUE(net.PumpUntil([&] {
            for (auto& c : net.clients)
                if (!c->over() || c->kills().size() < net.kills.size()) return false;
            return true;
        }));
        const Character* winner = Winner(net.match);
        ASSERT_NE(winner, nullptr);
        EXPECT_EQ(net.kills.size(), 7u);
        for (std::size_t i = 0; i < net.clients.size(); ++i) {
            const NetClient& c = *net.clients[i];
            std::string who = "seed " + std::to_string(seed) + " client " + std::to_string(i);
            ExpectSameKills(net.kills, c, who);
            EXPECT_EQ(c.winnerId(), winner->id) << who;
            EXPECT_EQ(c.winnerName(), winner->name) << who;
            ASSERT_EQ(c.characters().size(), net.match.characters().size()) << who;
            EXPECT_EQ(c.aliveCount(), 1) << who;
            for (const Character& h : net.match.characters()) {
                const SeenCharacter& s = c.characters()[static_cast<std::size_t>(h.id)];
                EXPECT_TRUE(s.known) << who;
                EXPECT_EQ(s.name, h.name) << who;
                EXPECT_EQ(s.remote, h.networkId > 0) << who;
                EXPECT_EQ(s.networkId, h.networkId) << who;
                EXPECT_EQ(s.state.alive, h.alive) << who << " " << h.name;
                EXPECT_NEAR(s.state.feet.x, h.feet.x, 0.01) << who << " " << h.name;
                EXPECT_NEAR(s.state.feet.z, h.feet.z, 0.01) << who << " " << h.name;
            }
            // The host applied this client's inputs, and said so.
            EXPECT_GT(c.ackSequence(), 0u) << who;
        }
    }
}

HostSettings Playing(const std::string& hostName, int maxPlayers = 16) {
    HostSettings s;
    s.hostName = hostName;
    s.maxPlayers = maxPlayers;
    return s;
}

// What a roster says, in one line: "name:ready:character" per entry.
std::string Seen(const std::vector<RosterEntry>& roster) {
    std::string out;
    for (const RosterEntry& e : roster)
        out += e.name + (e.ready ? ":准备:" : ":等待:") + std::to_string(e.characterId) + (e.isHost ? "*" : "") + " ";
    return out;
}

// The lobby: the host is entry 0, each client its own entry; every ready
// flag a client changes is its own, every change reaches everyone, the host
// cannot start until all are ready and ticking in the lobby steps nothing.
// Then the start hands out characters, host first, and both clients hear it.
TEST(ShooterNetPlay, TwoClientsReadyUpInTheLobbyAndBothSeeTheStart) {
    Loopback net(21, 2, 1, false, Playing("房主"));
    NetClient& a = *net.clients[0];
    NetClient& b = *net.clients[1];
    auto everyoneSees = [&](const std::string& want) {
        return net.PumpUntil([&] {
            return Seen(net.host->roster()) == want && Seen(a.roster()) == want && Seen(b.roster()) == want;
        });
    };
    EXPECT_TRUE(everyoneSees("房主:等待:-1* 玩家1:等待:-1 玩家2:等待:-1 ")) << Seen(b.roster());
    EXPECT_EQ(a.rosterIndex(), 1);
    EXPECT_EQ(b.rosterIndex(), 2);
    // What the local network hears of this lobby, as a finder would read it.
    const std::vector<std::uint8_t> said = Encode(net.host->Announcement());
    auto told = Decode(said.data(), said.size());
    ASSERT_TRUE(told);
    const auto& game = std::get<AnnounceMessage>(*told);
    EXPECT_EQ(game.gamePort, net.host->port());
    EXPECT_EQ(game.players, 3);
    EXPECT_EQ(game.maxPlayers, 17);
    EXPECT_EQ(game.hostName, "房主");
    net.bots.Add(net.match.AddCharacter("机器人1", -1, 100));
    for (int t = 0; t < 30; ++t) net.Tick();
    EXPECT_EQ(net.match.tick(), 0);  // the lobby steps no match
    EXPECT_FALSE(a.started());
    EXPECT_EQ(a.snapshotTick(), 0u);

    b.SetReady(true);
    EXPECT_TRUE(everyoneSees("房主:等待:-1* 玩家1:等待:-1 玩家2:准备:-1 "));
    a.SetReady(true);
    net.host->SetHostReady(true);
    EXPECT_TRUE(everyoneSees("房主:准备:-1* 玩家1:准备:-1 玩家2:准备:-1 "));
    a.SetReady(false);  // changes its mind: only its own entry changes
    EXPECT_TRUE(everyoneSees("房主:准备:-1* 玩家1:等待:-1 玩家2:准备:-1 "));
    EXPECT_FALSE(net.host->AllReady());
    EXPECT_FALSE(net.host->Start());
    a.SetReady(true);
    ASSERT_TRUE(net.PumpUntil([&] { return net.host->AllReady(); }));

    ASSERT_TRUE(net.host->Start());
    EXPECT_FALSE(net.host->Start());  // once
    EXPECT_TRUE(net.host->started());
    EXPECT_EQ(net.host->hostCharacterId(), 1);  // after the bot the owner added first
    EXPECT_TRUE(everyoneSees("房主:准备:1* 玩家1:准备:2 玩家2:准备:3 "));
    ASSERT_TRUE(net.PumpUntil([&] { return a.started() && b.started(); }));
    EXPECT_EQ(a.characterId(), 2);
    EXPECT_EQ(b.characterId(), 3);
    EXPECT_EQ(net.match.character(1).name, "房主");
    EXPECT_EQ(net.match.character(1).networkId, 0);
    for (int t = 0; t < 10; ++t) net.Tick();
    EXPECT_EQ(net.match.tick(), 10);
    ASSERT_TRUE(net.PumpUntil([&] { return b.snapshotTick() == 10; }));
    ASSERT_EQ(b.characters().size(), 4u);
    EXPECT_EQ(b.characters()[1].name, "房主");
    EXPECT_TRUE(b.characters()[1].remote);
    EXPECT_FALSE(b.characters()[0].remote);
    EXPECT_EQ(b.characters()[2].name, "玩家1");
}

// A player who walks out of the lobby takes no seat in the match; one who
// comes after the start, or finds the lobby full, is told why and never
// taken for an attacker.
TEST(ShooterNetPlay, LeavingTheLobbyDropsOutAndLateComersAreToldWhy) {
    Loopback net(23, 3, 1, false, Playing("房主", 3));
    net.clients[1]->Disconnect();
    ASSERT_TRUE(net.PumpUntil([&] {
        return net.host->roster().size() == 3 && net.clients[0]->roster().size() == 3 &&
               net.clients[2]->roster().size() == 3;
    }));
    EXPECT_EQ(Seen(net.clients[2]->roster()), "房主:等待:-1* 玩家1:等待:-1 玩家3:等待:-1 ");
    EXPECT_EQ(net.clients[2]->rosterIndex(), 2);
    EXPECT_FALSE(net.clients[1]->lost());  // it left by itself
    EXPECT_TRUE(net.clients[1]->lostReason().empty());

    NetClient& fourth = net.AddClient("玩家4");  // the third seat again
    ASSERT_TRUE(net.PumpUntil([&] { return fourth.joined(); }));
    NetClient& fifth = net.AddClient("玩家5");
    ASSERT_TRUE(net.PumpUntil([&] { return fifth.lost(); }));
    EXPECT_EQ(fifth.lostReason(), "游戏人数已满");

    net.clients.erase(net.clients.begin() + 4);
    net.clients.erase(net.clients.begin() + 1);
    net.StartMatch();
    EXPECT_EQ(net.match.characters().size(), 4u);  // the host and three players, nobody who left
    for (const Character& c : net.match.characters()) EXPECT_NE(c.name, "玩家2");

    NetClient& late = net.AddClient("玩家6");
    for (int t = 0; t < 5000 && !late.lost(); ++t) net.Tick();
    EXPECT_TRUE(late.lost());
    EXPECT_EQ(late.lostReason(), "比赛已经开始");
    EXPECT_EQ(net.host->stats().droppedPeers, 0u);
    EXPECT_EQ(net.host->playerCount(), 3);
}

// A connect that is never taken into a lobby gives up after kJoinTimeout
// on the client's own clock, whether nothing answers at all or something
// speaks the transport but never our lobby; not a moment before.
TEST(ShooterNetPlay, AConnectNeverTakenInIsGivenUpOnTheClientsClock) {
    ASSERT_TRUE(UseEnet());
    for (bool transportAnswers : {false, true}) {
        const char* what = transportAnswers ? "a silent host" : "nobody there";
        ENetAddress at{};
        enet_address_set_host_ip(&at, "127.0.0.1");
        at.port = 0;
        ENetSocket sink = ENET_SOCKET_NULL;
        ENetHost* silent = nullptr;
        if (transportAnswers) {
            silent = enet_host_create(&at, 4, 2, 0, 0);
            ASSERT_NE(silent, nullptr);
            enet_socket_get_address(silent->socket, &at);
        } else {
            // A port that swallows every datagram.
            sink = enet_socket_create(ENET_SOCKET_TYPE_DATAGRAM);
            ASSERT_EQ(enet_socket_bind(sink, &at), 0);
            enet_socket_get_address(sink, &at);
        }
        NetClient c;
        ASSERT_TRUE(c.Connect("127.0.0.1", at.port, "小星"));
        double now = 100;  // any clock; the count starts at the first Service
        for (; now < 100 + NetClient::kJoinTimeout - 0.05; now += 0.05) {
            c.Service(now);
            if (silent) {
                ENetEvent e;
                while (enet_host_service(silent, &e, 0) > 0)
                    if (e.type == ENET_EVENT_TYPE_RECEIVE) enet_packet_destroy(e.packet);
            }
            std::this_thread::yield();
        }
        EXPECT_FALSE(c.lost()) << what;
        EXPECT_TRUE(c.lostReason().empty()) << what;
        EXPECT_EQ(c.connected(), transportAnswers) << what;
        c.Service(100 + NetClient::kJoinTimeout);
        EXPECT_TRUE(c.lost()) << what;
        EXPECT_FALSE(c.connected()) << what;
        EXPECT_EQ(c.lostReason(), "连接超时") << what;
        c.Service(200);  // serving a lost connection does nothing
        EXPECT_EQ(c.lostReason(), "连接超时") << what;
        if (silent) enet_host_destroy(silent);
        if (sink != ENET_SOCKET_NULL) enet_socket_destroy(sink);
    }
}

// A host that closes its game, in the lobby or in the match, tells its
// players: they lose the connection at once with the reason, no hang.
TEST(ShooterNetPlay, PlayersHearTheHostLeaveInTheLobbyAndInTheMatch) {
    for (bool started : {false, true}) {
        Loopback net(29, 2, 1, started);
        net.AddBots(2);
        for (int t = 0; t < 10; ++t) net.Tick();
        net.host.reset();
        for (auto& c : net.clients) {
            for (int i = 0; i < 2000 && !c->lost(); ++i) c->Service();
            EXPECT_TRUE(c->lost()) << started;
            EXPECT_FALSE(c->connected()) << started;
            EXPECT_EQ(c->lostReason(), "主机已离开") << started;
        }
    }
}

// The own character runs ahead of the snapshots on the inputs the host has
// not applied yet, by the match's own movement step, and lands where the
// host puts it: first four steps walked while the host waits, then two
// minutes of walking, turning, crouching and jumping with two inputs always
// in flight. Each prediction is checked against the host's character once
// the host has applied that input: no drift.
TEST(ShooterNetPlay, TheOwnCharacterIsPredictedAheadAndReconciledWithTheHost) {
    Loopback net(31, 1);
    net.match.AddCharacter("木桩", -1, 100);  // stands still, so the match is not over at once
    NetClient& c = *net.clients[0];
    const int id = c.characterId();
    auto hostTick = [&] {
        net.host->Service();
        net.host->Tick();
        c.Service();
    };
    CharacterState p;
    EXPECT_FALSE(c.Predicted(p));  // nothing before the first snapshot
    PlayerInput still;
    still.yaw = 30;
    hostTick();  // the first snapshot: inputs may go out now
    for (int t = 0; t < 6; ++t) {
        c.SendInput(still);
        hostTick();
    }
    hostTick();  // the last one came with the sixth and waits its turn
    ASSERT_TRUE(net.PumpUntil([&] { return c.ackSequence() == 6 && c.pendingInputs() == 0; }));
    ASSERT_TRUE(c.Predicted(p));
    const Vector3 start = net.match.character(id).feet;
    EXPECT_NEAR(p.feet.x, start.x, 0.006);
    EXPECT_NEAR(p.feet.z, start.z, 0.006);

    // Four steps forward the host has not applied yet.
    PlayerInput walk = still;
    walk.moveZ = 1;
    for (int i = 0; i < 4; ++i) c.SendInput(walk);
    net.host->Service();
    EXPECT_EQ(c.pendingInputs(), 4u);
    ASSERT_TRUE(c.Predicted(p));
    const CharacterState& seen = c.characters()[static_cast<std::size_t>(id)].state;
    const float ahead = 4 * 5.0f * Match::kTick;  // walking speed
    EXPECT_NEAR(p.feet.x - seen.feet.x, std::sin(30 * 3.14159265f / 180) * ahead, 0.01);
    EXPECT_NEAR(p.feet.z - seen.feet.z, std::cos(30 * 3.14159265f / 180) * ahead, 0.01);
    const CharacterState guessed = p;
    for (int t = 0; t < 4; ++t) hostTick();  // the host walks the queued steps, one a tick
    ASSERT_TRUE(net.PumpUntil([&] { return c.ackSequence() == 10; }));
    EXPECT_EQ(c.pendingInputs(), 0u);
    const Character& h = net.match.character(id);
    EXPECT_NEAR(guessed.feet.x, h.feet.x, 0.01);
    EXPECT_NEAR(guessed.feet.z, h.feet.z, 0.01);
    ASSERT_TRUE(c.Predicted(p));
    EXPECT_NEAR(p.feet.x, h.feet.x, 0.006);
    EXPECT_NEAR(p.feet.z, h.feet.z, 0.006);

    // Two inputs always in flight.
    auto scripted = [](int k) {
        PlayerInput in;
        in.moveZ = 1;
        in.moveX = k / 90 % 2 == 0 ? 0.0f : 0.5f;
        in.yaw = 30 + static_cast<float>(k) * 1.5f;
        in.jump = k % 40 == 10;
        in.crouch = k % 150 > 120;
        return in;
    };
    std::vector<CharacterState> predicted;
    std::vector<Vector3> hostFeet;
    int airborne = 0;
    for (int k = 0; k < 2; ++k) {
        c.SendInput(scripted(k));
        ASSERT_TRUE(c.Predicted(p));
        predicted.push_back(p);
    }
    for (int k = 2; k < 7200; ++k) {
        hostTick();  // applies input k - 2
        hostFeet.push_back(net.match.character(id).feet);
        airborne += net.match.character(id).grounded ? 0 : 1;
        c.SendInput(scripted(k));
        ASSERT_TRUE(c.Predicted(p));
        predicted.push_back(p);
    }
    EXPECT_GT(airborne, 200);  // the jumps were there to replay
    double worst = 0;
    for (std::size_t k = 0; k < hostFeet.size(); ++k) {
        Vector3 d = predicted[k].feet - hostFeet[k];
        worst = std::max(worst, static_cast<double>(d.magnitude()));
    }
    EXPECT_LT(worst, 0.02) << "the prediction strayed from the host";
    float walked = 0;
    for (std::size_t k = 1; k < hostFeet.size(); ++k) walked += (hostFeet[k] - hostFeet[k - 1]).magnitude();
    EXPECT_GT(walked, 300.0f);  // it went places, walls included
}

// A player's device fills an input every frame, lobby or not: waiting for
// the match to start is no flood.
TEST(ShooterNetPlay, APlayerWaitingInTheLobbyIsNotTakenForAFlood) {
    Loopback net(17, 1);
    net.AddBots(2);
    for (int frame = 0; frame < 600; ++frame) {
        net.clients[0]->SendInput(net.Scripted(0));
        net.Pump();
    }
    for (int t = 0; t < 30; ++t) net.Tick();
    EXPECT_EQ(net.host->stats().droppedPeers, 0u);
    EXPECT_EQ(net.host->playerCount(), 1);
    EXPECT_FALSE(net.clients[0]->lost());
    EXPECT_GT(net.clients[0]->ackSequence(), 0u);
}

// The host's frame stands still for two and a half seconds while its
// players play on: what one sent at a player's pace meanwhile is no flood,
// while one that sent five times that is still cut off. The clock is the
// test's own, a tick's worth a round.
TEST(ShooterNetPlay, AStalledHostKeepsItsPlayersAndStillCutsOffAFlood) {
    double now = 0;
    HostSettings s = Loopback::Serving();
    s.clock = [&now] { return now; };
    Loopback net(7, 2, 1, true, s);
    NetClient& honest = *net.clients[0];
    NetClient& flooder = *net.clients[1];
    auto tick = [&] {
        now += Match::kTick;
        net.Tick();
    };
    for (int t = 0; t < 60; ++t) tick();
    ASSERT_EQ(net.host->stats().droppedPeers, 0u);
    for (int t = 0; t < 150; ++t) {
        now += Match::kTick;
        honest.SendInput(net.Scripted(0));
        for (int i = 0; i < 5; ++i) flooder.SendInput(net.Scripted(1));
        honest.Service();
        flooder.Service();
    }
    for (int t = 0; t < 60; ++t) tick();
    ASSERT_TRUE(net.PumpUntil([&] { return flooder.lost(); }));
    EXPECT_EQ(net.host->stats().droppedPeers, 1u);
    EXPECT_EQ(net.host->playerCount(), 1);
    EXPECT_FALSE(honest.lost());
    const std::uint32_t before = honest.ackSequence();
    for (int t = 0; t < 10; ++t) tick();
    EXPECT_GT(honest.ackSequence(), before);
}

// The host reads nothing for eight ticks while its player plays on: the
// inputs that piled up are played late at first, but the lag does not stand
// for the rest of the match (inputs come as fast as they are played).
TEST(ShooterNetPlay, AHiccupsBacklogOfInputsDrains) {
    Loopback net(7, 1);
    NetClient& c = *net.clients[0];
    for (int t = 0; t < 60; ++t) net.Tick();
    const std::size_t usual = c.pendingInputs();
    for (int t = 0; t < 8; ++t) {
        c.SendInput(net.Scripted(0));
        net.host->Tick();
        c.Service();
    }
    net.Tick();
    EXPECT_GT(c.pendingInputs(), usual + 2);
    for (int t = 0; t < 120; ++t) net.Tick();
    // What the host has not applied yet is back to a tick or so.
    EXPECT_LE(c.pendingInputs(), usual + 1);
    EXPECT_EQ(net.host->stats().droppedPeers, 0u);
}

// More inputs come at once than the host keeps: the oldest go, but a
// trigger pulled in one of them still fires.
TEST(ShooterNetPlay, ATriggerPulledInAnInputTheHostDropsStillFires) {
    Loopback net(7, 1);
    net.AddBots(1);  // a match of one is over before it starts
    NetClient& c = *net.clients[0];
    auto idle = [&](int ticks) {
        for (int t = 0; t < ticks; ++t) {
            c.SendInput(PlayerInput{});
            net.host->Service();
            net.host->Tick();
            c.Service();
        }
    };
    idle(60);
    const Character& me = net.match.character(c.characterId());
    const int magazine = me.weapon.magazine;
    PlayerInput pull;
    pull.fire = true;
    c.SendInput(pull);
    for (int i = 0; i < 11; ++i) c.SendInput(PlayerInput{});  // the host reads none of them yet
    idle(10);
    ASSERT_TRUE(me.alive);
    EXPECT_EQ(me.weapon.magazine, magazine - 1);
}

// One of three players walks away early: the others keep getting snapshots
// and events, its character goes to a bot, and the match still ends.
TEST(ShooterNetPlay, ADisconnectingClientLeavesTheOthersPlaying) {
    Loopback net(5, 3);
    net.AddBots(5);
    net.match.onKill = [&](const KillMessage& k) { net.kills.push_back(k); };
    for (int t = 0; t < 60; ++t) net.Tick();
    const int gone = net.clients[1]->characterId();
    net.clients[1]->Disconnect();
    ASSERT_TRUE(net.PumpUntil([&] { return net.host->playerCount() == 2; }));
    ASSERT_TRUE(net.PumpUntil([&] { return net.clients[0]->characters()[static_cast<std::size_t>(gone)].left; }));
    const std::uint32_t before = net.clients[2]->snapshotTick();
    const int maxTicks = static_cast<int>(300 / Match::kTick);
    for (int t = 0; t < maxTicks && !net.match.over(); ++t) net.Tick();
    ASSERT_TRUE(net.match.over());
    for (int t = 0; t < 10; ++t) net.Tick();
    for (int i : {0, 2}) {
        ASSERT_TRUE(net.PumpUntil([&] { return net.clients[i]->over(); }));
        EXPECT_GT(net.clients[i]->snapshotTick(), before);
        EXPECT_FALSE(net.clients[i]->lost());
        ExpectSameKills(net.kills, *net.clients[i], "client " + std::to_string(i));
    }
    EXPECT_LT(net.clients[1]->snapshotTick(), net.clients[0]->snapshotTick());
    // The bot that took over moved the abandoned character on.
    bool driven = false;
    for (const BotBrain& b : net.bots.brains()) driven |= b.id == gone;
    EXPECT_TRUE(driven);
}

// Snapshots every third tick: a character drawn between two of them stands
// where the host had it blended between those ticks, and one drawn past the
// newest snapshot is held there, not guessed ahead.
TEST(ShooterNetPlay, OthersAreDrawnBetweenTwoSnapshots) {
    Loopback net(13, 1, 3);
    net.AddBots(4);
    std::vector<std::vector<Vector3>> feet(net.match.characters().size());
    auto record = [&] {
        for (const Character& c : net.match.characters()) feet[static_cast<std::size_t>(c.id)].push_back(c.feet);
    };
    record();  // tick 0
    for (int t = 0; t < 120; ++t) {
        net.Tick();
        record();
    }
    ASSERT_TRUE(net.PumpUntil([&] { return net.clients[0]->snapshotTick() == 120; }));
    const NetClient& c = *net.clients[0];
    EXPECT_GE(c.ViewTick(), 120 - NetClient::kInterpolationTicks - 1.5);
    EXPECT_LE(c.ViewTick(), 120 - NetClient::kInterpolationTicks + 1.5);
    bool someoneMoved = false;
    for (const Character& h : net.match.characters()) {
        const auto& f = feet[static_cast<std::size_t>(h.id)];
        for (double tick : {112.0, 113.0, 114.0, 115.5}) {
            CharacterState s;
            ASSERT_TRUE(c.Interpolated(h.id, tick, s));
            const std::size_t a = static_cast<std::size_t>(tick) / 3 * 3, b = a + 3;
            const float t = static_cast<float>((tick - static_cast<double>(a)) / 3);
            Vector3 want = f[a] + (f[b] - f[a]) * t;
            EXPECT_NEAR(s.feet.x, want.x, 0.02) << h.name << " at " << tick;
            EXPECT_NEAR(s.feet.z, want.z, 0.02) << h.name << " at " << tick;
            someoneMoved |= std::fabs(f[b].x - f[a].x) + std::fabs(f[b].z - f[a].z) > 0.05f;
        }
        CharacterState ahead;
        ASSERT_TRUE(c.Interpolated(h.id, 130, ahead));
        EXPECT_NEAR(ahead.feet.x, f[120].x, 0.01) << h.name;
        EXPECT_NEAR(ahead.feet.z, f[120].z, 0.01) << h.name;
    }
    EXPECT_TRUE(someoneMoved);  // or the blend above proves nothing
    CharacterState none;
    EXPECT_FALSE(c.Interpolated(63, 114, none));
}

// At the host's own snapshot rate the drawn moment moves on every frame by
// about a tick, as the match does, not in steps when a snapshot comes; it
// stays behind the newest snapshot, about the interpolation delay back.
TEST(ShooterNetPlay, TheDrawnMomentGlidesBetweenSnapshots) {
    Loopback net(13, 1, HostSettings{}.snapshotInterval);
    net.AddBots(2);
    const NetClient& c = *net.clients[0];
    for (int t = 0; t < 60; ++t) net.Tick();  // settled
    double last = c.ViewTick(), slowest = 1e9, fastest = 0, furthest = 0, nearest = 1e9;
    for (int t = 0; t < 300; ++t) {
        net.Tick();
        const double step = c.ViewTick() - last, behind = c.snapshotTick() - c.ViewTick();
        last = c.ViewTick();
        slowest = std::min(slowest, step);
        fastest = std::max(fastest, step);
        furthest = std::max(furthest, behind);
        nearest = std::min(nearest, behind);
    }
    EXPECT_GT(slowest, 0.8);
    EXPECT_LT(fastest, 1.2);
    EXPECT_GT(nearest, 1.0);
    EXPECT_LT(furthest, NetClient::kInterpolationTicks + 1.5);
}

// A pickup a player walks onto on the host is gone on every client with
// the next snapshot, the others still there; when it comes back on the
// host it comes back on the clients.
TEST(ShooterNetPlay, APickupTakenOnTheHostIsGoneOnTheClients) {
    Loopback net(19, 2, HostSettings{}.snapshotInterval);
    net.match.AddCharacter("木桩", -1, 100);  // so the match is not over at once
    const std::size_t spots = net.match.pickups().size();
    ASSERT_GE(spots, 2u);
    for (int t = 0; t < 6; ++t) net.Tick();
    for (auto& c : net.clients) EXPECT_EQ(c->pickupsTaken(), std::vector<bool>(spots, false));
    // The first spot holds ammunition, which anyone takes.
    Character& taker = net.match.character(net.clients[0]->characterId());
    const Vector3 away = taker.feet;
    taker.feet = net.match.pickups()[0].position;
    for (int t = 0; t < 6; ++t) net.Tick();
    ASSERT_TRUE(net.match.pickups()[0].taken);
    std::vector<bool> want(spots, false);
    want[0] = true;
    for (auto& c : net.clients) EXPECT_EQ(c->pickupsTaken(), want);
    net.match.character(taker.id).feet = away;
    const int back = static_cast<int>(31 / Match::kTick);
    for (int t = 0; t < back && net.match.pickups()[0].taken; ++t) net.Tick();
    ASSERT_FALSE(net.match.pickups()[0].taken);
    for (int t = 0; t < 6; ++t) net.Tick();
    for (auto& c : net.clients) EXPECT_EQ(c->pickupsTaken(), std::vector<bool>(spots, false));
}

// A connection that speaks ENet but not our messages.
class RawPeer {
public:
    explicit RawPeer(std::uint16_t port) {
        host_ = enet_host_create(nullptr, 1, 2, 0, 0);
        ENetAddress a{};
        enet_address_set_host_ip(&a, "127.0.0.1");
        a.port = port;
        peer_ = enet_host_connect(host_, &a, 2, 0);
    }
    ~RawPeer() { enet_host_destroy(host_); }
    void Send(std::uint8_t channel, const std::vector<std::uint8_t>& b) {
        enet_peer_send(peer_, channel, enet_packet_create(b.data(), b.size(), channel ? ENET_PACKET_FLAG_RELIABLE : 0));
        enet_host_flush(host_);
    }
    void Service() {
        ENetEvent e;
        while (enet_host_service(host_, &e, 0) > 0) {
            if (e.type == ENET_EVENT_TYPE_CONNECT) connected = true;
            if (e.type == ENET_EVENT_TYPE_DISCONNECT) dropped = true;
            if (e.type == ENET_EVENT_TYPE_RECEIVE) {
                if (auto m = Decode(e.packet->data, e.packet->dataLength))
                    if (auto* w = std::get_if<WelcomeMessage>(&*m)) character = w->characterId;
                enet_packet_destroy(e.packet);
            }
        }
    }
    bool connected = false, dropped = false;
    int character = -1;

private:
    ENetHost* host_;
    ENetPeer* peer_;
};

std::vector<std::uint8_t> InputBytes(std::uint32_t seq, float yaw, bool fire) {
    PlayerInput in;
    in.sequence = seq;
    in.yaw = yaw;
    in.fire = fire;
    return Encode(InputMessage{{in}});
}

std::vector<std::uint8_t> Cut(std::vector<std::uint8_t> b, std::size_t n) {
    b.resize(n);
    return b;
}

// Each kind of hostile traffic, sent by its own raw peer into a lobby with
// one honest player: the offender is cut off (or its datagram refused), the
// host keeps serving the honest player, and nobody moves anyone else.
TEST(ShooterNetPlay, HostileTrafficLeavesTheHostServingAndNobodyActsForAnother) {
    const std::vector<std::uint8_t> hello = Encode(HelloMessage{kProtocolVersion, "坏人"});
    struct Case {
        const char* what;
        bool helloFirst;
        std::vector<std::pair<std::uint8_t, std::vector<std::uint8_t>>> packets;  // channel, bytes
        bool expectDropped;
        float ownYaw = -1;  // what the offender's own character should look at afterwards
    } cases[] = {
        {"garbage", false, {{1, {0xde, 0xad, 0xbe, 0xef}}}, true},
        {"truncated input", true, {{0, Cut(InputBytes(1, 5, false), 5)}}, true},
        {"oversized message", true, {{1, std::vector<std::uint8_t>(3000, 2)}}, true},
        {"packet over the transport's limit", true, {{1, std::vector<std::uint8_t>(20000, 2)}}, false},
        {"a snapshot sent to the host", true, {{0, Encode(SnapshotMessage{})}}, true},
        {"a welcome claiming another character", true, {{1, Encode(WelcomeMessage{0})}}, true},
        {"input before hello", false, {{0, InputBytes(1, 5, false)}}, true},
        {"input on the event channel", true, {{1, InputBytes(1, 5, false)}}, true},
        {"a second hello", true, {{1, hello}}, true},
        {"flood", true, {}, true},
        {"input from a second player", true, {{0, InputBytes(1, 123, true)}}, false, 123},
    };
    for (Case& c : cases) {
        if (std::string(c.what) == "flood")
            for (std::uint32_t i = 1; i <= 200; ++i) c.packets.push_back({0, InputBytes(i, 7, false)});
        Loopback net(7, 1, 1, false);
        net.AddBots(3);
        RawPeer raw(net.host->port());
        ASSERT_TRUE(net.PumpUntil([&] {
            raw.Service();
            return raw.connected;
        })) << c.what;
        if (c.helloFirst) {
            // It joins the lobby and readies up like a player.
            raw.Send(1, hello);
            raw.Send(1, Encode(ReadyMessage{true}));
            ASSERT_TRUE(net.PumpUntil([&] {
                raw.Service();
                return net.host->playerCount() == 2;
            })) << c.what;
        }
        net.StartMatch();
        if (c.helloFirst) {
            ASSERT_TRUE(net.PumpUntil([&] {
                raw.Service();
                return raw.character >= 0;
            })) << c.what;
        }
        for (auto& [channel, bytes] : c.packets) raw.Send(channel, bytes);
        const std::uint32_t before = net.clients[0]->snapshotTick();
        for (int t = 0; t < 30; ++t) {
            net.Tick();
            raw.Service();
        }
        net.PumpUntil([&] {
            raw.Service();
            return raw.dropped;
        }, c.expectDropped ? 20000 : 50);
        EXPECT_EQ(raw.dropped, c.expectDropped) << c.what;
        // A packet over the host's limit is thrown away by ENet while it is
        // still being put together from its fragments; nothing reaches us.
        EXPECT_EQ(net.host->stats().droppedPeers, c.expectDropped ? 1u : 0u) << c.what;
        EXPECT_EQ(net.host->playerCount(), 1 + (c.helloFirst && !c.expectDropped ? 1 : 0)) << c.what;
        EXPECT_FALSE(net.clients[0]->lost()) << c.what;
        EXPECT_GT(net.clients[0]->snapshotTick(), before) << c.what;
        // The honest player's character looks where its own inputs say: its
        // last or the one before (they travel two at a time).
        const Character& honest = net.match.character(net.clients[0]->characterId());
        const float said = net.Scripted(0).yaw;
        EXPECT_TRUE(std::fabs(honest.yaw - (said - 1)) < 0.02f || std::fabs(honest.yaw - (said - 2)) < 0.02f)
            << c.what << ": looks at " << honest.yaw << ", said " << said;
        if (c.ownYaw >= 0) {
            EXPECT_NEAR(net.match.character(raw.character).yaw, c.ownYaw, 0.01) << c.what;
        }
    }
}

// Inputs come two at a time with the ones before them the host may not
// have: a lost datagram loses nothing, and the host plays each sequence
// once, in order, one a tick, skipping what it already has.
TEST(ShooterNetPlay, TheHostPlaysEachInputOnceInOrderWhateverComesTwice) {
    Loopback net(7, 1, 1, false);
    RawPeer raw(net.host->port());
    ASSERT_TRUE(net.PumpUntil([&] {
        raw.Service();
        return raw.connected;
    }));
    raw.Send(1, Encode(HelloMessage{kProtocolVersion, "远方"}));
    raw.Send(1, Encode(ReadyMessage{true}));
    ASSERT_TRUE(net.PumpUntil([&] {
        raw.Service();
        return net.host->playerCount() == 2;
    }));
    net.StartMatch();
    ASSERT_TRUE(net.PumpUntil([&] {
        raw.Service();
        return raw.character >= 0;
    }));
    auto batch = [](std::uint32_t first, std::uint32_t last) {
        InputMessage m;
        for (std::uint32_t seq = first; seq <= last; ++seq) {
            PlayerInput in;
            in.sequence = seq;
            in.yaw = static_cast<float>(seq) * 10;
            m.inputs.push_back(in);
        }
        return Encode(m);
    };
    // 1-2 arrive; 3-4 are lost and come again with 5-6; 5-6 once more with 7.
    const std::vector<std::vector<std::uint8_t>> sent = {batch(1, 2), batch(3, 6), batch(5, 7)};
    std::vector<float> looked;
    for (std::size_t t = 0; t < 8; ++t) {
        if (t < sent.size()) raw.Send(0, sent[t]);
        net.Tick();
        raw.Service();
        looked.push_back(net.match.character(raw.character).yaw);
    }
    const std::vector<float> want = {10, 20, 30, 40, 50, 60, 70, 70};  // then the last one held
    ASSERT_EQ(looked.size(), want.size());
    for (std::size_t t = 0; t < want.size(); ++t) EXPECT_NEAR(looked[t], want[t], 0.01) << "tick " << t;
    EXPECT_FALSE(raw.dropped);
    EXPECT_EQ(net.host->stats().droppedPeers, 0u);
}

// Datagrams that are not ENet at all, one over ENet's receive buffer: the
// host counts them refused and goes on.
TEST(ShooterNetPlay, RawDatagramsOverTheBufferAreDroppedNotFatal) {
    Loopback net(9, 1);
    net.AddBots(2);
    ENetSocket s = enet_socket_create(ENET_SOCKET_TYPE_DATAGRAM);
    ASSERT_NE(s, ENET_SOCKET_NULL);
    ENetAddress to{};
    enet_address_set_host_ip(&to, "127.0.0.1");
    to.port = net.host->port();
    std::vector<std::uint8_t> big(5000, 0xab), junk{1, 2, 3};
    for (auto* b : {&big, &junk, &big}) {
        ENetBuffer buf;
        buf.data = b->data();
        buf.dataLength = b->size();
        enet_socket_send(s, &to, &buf, 1);
    }
    const std::uint32_t before = net.clients[0]->snapshotTick();
    for (int t = 0; t < 30; ++t) net.Tick();
    EXPECT_TRUE(net.PumpUntil([&] { return net.host->stats().droppedDatagrams >= 2; }));
    EXPECT_EQ(net.host->playerCount(), 1);
    EXPECT_GT(net.clients[0]->snapshotTick(), before);
    EXPECT_LT(net.host->stats().largestSnapshotBytes, kMaxMessageBytes);
    enet_socket_destroy(s);
}

// A lobby can be waited in for long: a menu that says "ready" and fills an
// input every frame is no flood, while a connection that never asks to join
// is let go after five seconds of ticks, so silent ones cannot hold seats.
TEST(ShooterNetPlay, TheLobbyBearsAChattyMenuAndLetsSilentConnectionsGo) {
    Loopback net(37, 1, 1, false);
    NetClient& c = *net.clients[0];
    RawPeer raw(net.host->port());
    ASSERT_TRUE(net.PumpUntil([&] {
        raw.Service();
        return raw.connected;
    }));
    for (int frame = 0; frame < 6 * 60; ++frame) {
        c.SetReady(true);
        c.SendInput(net.Scripted(0));
        net.Tick();
        raw.Service();
        if (frame == 4 * 60) {
            EXPECT_FALSE(raw.dropped);
        }
    }
    EXPECT_TRUE(net.PumpUntil([&] {
        raw.Service();
        return raw.dropped;
    }));
    EXPECT_EQ(net.match.tick(), 0);
    EXPECT_EQ(net.host->stats().droppedPeers, 0u);
    EXPECT_EQ(net.host->playerCount(), 1);
    EXPECT_FALSE(c.lost());
    ASSERT_EQ(net.host->roster().size(), 2u);
    EXPECT_TRUE(net.host->roster()[1].ready);
    EXPECT_TRUE(net.host->AllReady());
    EXPECT_TRUE(net.host->Start());
}

// Connections that never ask to join and then go quiet (a scanner, a
// program that hung) fill every seat; once let go, their seats are free at
// once, not when the transport gives up on a goodbye nobody acknowledges.
TEST(ShooterNetPlay, SilentConnectionsGiveTheirSeatsBackAtOnce) {
    HostSettings s = Loopback::Serving();
    s.maxPlayers = 1;  // and the two spare connections: three in all
    Loopback net(37, 0, 1, false, s);
    std::vector<std::unique_ptr<RawPeer>> raws;
    for (int i = 0; i < 3; ++i) {
        raws.push_back(std::make_unique<RawPeer>(net.host->port()));
        RawPeer& raw = *raws.back();
        ASSERT_TRUE(net.PumpUntil([&] {
            raw.Service();
            return raw.connected;
        }));
    }
    for (int i = 0; i < 20; ++i) {
        for (auto& raw : raws) raw->Service();
        net.Pump();
    }
    // From here on they read nothing, acknowledge nothing.
    for (int t = 0; t < 5 * 60 + 2; ++t) net.Tick();
    NetClient& c = net.AddClient("后来者");
    EXPECT_TRUE(net.PumpUntil([&] { return c.joined() || c.lost(); }));
    EXPECT_TRUE(c.joined()) << c.lostReason();
    EXPECT_EQ(net.host->playerCount(), 1);
    EXPECT_EQ(net.host->stats().droppedPeers, 0u);
}

}  // namespace
}  // namespace jv::shooter::net
