#include <gtest/gtest.h>
#include <enet/enet.h>

#include <algorithm>
#include <chrono>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include "platform/shooter/net/lobby_client.h"
#include "platform/shooter/net/lobby_message.h"
#include "platform/shooter/net/lobby_server.h"
#include "platform/shooter/net/net_message.h"

namespace jv::shooter::net {
namespace {

// A lobby and its hosts and finders on 127.0.0.1, all stepped by hand in
// this thread on one made-up clock: waits are counted in rounds and in the
// seconds handed to Service, never in wall time.
struct Loopback {
    explicit Loopback(LobbySettings s = {}) {
        s.bindAddress = "127.0.0.1";
        server = std::make_unique<LobbyServer>(s);
        EXPECT_TRUE(server->Listen());
        EXPECT_NE(server->port(), 0);
        server->log = [this](const std::string& line) { lines.push_back(line); };
    }

    LobbyClient& Client() {
        clients.push_back(std::make_unique<LobbyClient>());
        EXPECT_TRUE(clients.back()->Open("127.0.0.1", server->port()));
        return *clients.back();
    }

    // Games registered one after another on ports 7000 on, each answered
    // (listed or turned away) before the next.
    std::vector<LobbyClient*> RegisterGames(int count) {
        std::vector<LobbyClient*> hosts;
        for (int i = 0; i < count; ++i) {
            hosts.push_back(&Client());
            hosts.back()->Register(static_cast<std::uint16_t>(7000 + i), "主机" + std::to_string(i), 1, 8);
            EXPECT_TRUE(PumpUntil([&] { return hosts.back()->listed() || hosts.back()->listRefused(); })) << i;
        }
        return hosts;
    }

    // Clients that stopped (Pause) are not serviced: their program hangs.
    void Pump() {
        for (auto& c : clients)
            if (std::find(paused.begin(), paused.end(), c.get()) == paused.end()) c->Service(now);
        if (server) server->Service(now);
        for (auto& raw : raws) raw();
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
    // The clock runs on by `seconds` in half-second steps, with enough
    // rounds in each for every message to arrive.
    void Advance(double seconds) {
        for (double t = 0; t < seconds; t += 0.5) {
            now += 0.5;
            for (int i = 0; i < 30; ++i) Pump();
        }
    }
    void Pause(LobbyClient& c) { paused.push_back(&c); }

    std::vector<LobbyGame> Listed(LobbyClient& finder) {
        const int before = finder.listsReceived();
        now += LobbyClient::kListGap;  // lists go no faster than this
        finder.RequestList();
        EXPECT_TRUE(PumpUntil([&] { return finder.listsReceived() > before; }));
        return finder.games();
    }
    bool Logged(const std::string& part) const {
        return std::any_of(lines.begin(), lines.end(),
                           [&](const std::string& l) { return l.find(part) != std::string::npos; });
    }

    double now = 0;
    std::unique_ptr<LobbyServer> server;
    std::vector<std::unique_ptr<LobbyClient>> clients;
    std::vector<LobbyClient*> paused;
    std::vector<std::function<void()>> raws;
    std::vector<std::string> lines;
};

// A connection that speaks ENet but not as a lobby client does, from an
// address of its own choosing.
class RawPeer {
public:
    RawPeer(std::uint16_t port, const char* from = nullptr) {
        ENetAddress self{};
        if (from) enet_address_set_host_ip(&self, from);
        host_ = enet_host_create(from ? &self : nullptr, 1, 1, 0, 0);
        ENetAddress a{};
        enet_address_set_host_ip(&a, "127.0.0.1");
        a.port = port;
        peer_ = enet_host_connect(host_, &a, 1, 0);
    }
    ~RawPeer() { enet_host_destroy(host_); }
    void Send(const std::vector<std::uint8_t>& b) {
        enet_peer_send(peer_, 0, enet_packet_create(b.data(), b.size(), ENET_PACKET_FLAG_RELIABLE));
        enet_host_flush(host_);
    }
    void Service() {
        ENetEvent e;
        while (enet_host_service(host_, &e, 0) > 0) {
            if (e.type == ENET_EVENT_TYPE_CONNECT) connected = true;
            if (e.type == ENET_EVENT_TYPE_DISCONNECT) dropped = true;
            if (e.type == ENET_EVENT_TYPE_RECEIVE) {
                if (auto m = DecodeLobby(e.packet->data, e.packet->dataLength))
                    if (auto* a = std::get_if<LobbyAck>(&*m)) listed = a->listed;
                enet_packet_destroy(e.packet);
            }
        }
    }
    bool connected = false, dropped = false, listed = false;

private:
    ENetHost* host_;
    ENetPeer* peer_;
};

TEST(Lobby, ListsARegisteredHostAndForgetsItWhenItLeaves) {
    Loopback net;
    LobbyClient& host = net.Client();
    LobbyClient& other = net.Client();
    LobbyClient& finder = net.Client();
    EXPECT_TRUE(net.Listed(finder).empty());
    EXPECT_TRUE(finder.answered());

    host.Register(7777, "小星的游戏", 2, 8);
    other.Register(7778, "Bob", 1, 4);
    ASSERT_TRUE(net.PumpUntil([&] { return host.listed() && other.listed(); }));
    std::vector<LobbyGame> games = net.Listed(finder);
    ASSERT_EQ(games.size(), 2u);
    EXPECT_EQ(games[0].address, "127.0.0.1");
    EXPECT_EQ(games[0].port, 7777);
    EXPECT_EQ(games[0].hostName, "小星的游戏");
    EXPECT_EQ(games[0].players, 2);
    EXPECT_EQ(games[0].maxPlayers, 8);
    EXPECT_EQ(games[1].hostName, "Bob");
    EXPECT_TRUE(net.Logged("listed 127.0.0.1:7777 2/8 小星的游戏"));

    // A second registration updates the same game, it lists no other.
    host.Register(7777, "小星的游戏", 5, 8);
    ASSERT_TRUE(net.PumpUntil([&] { return net.server->games()[0].players == 5; }));
    games = net.Listed(finder);
    ASSERT_EQ(games.size(), 2u);
    EXPECT_EQ(games[0].players, 5);

    // Taking the game down keeps the connection; closing the connection takes it down too.
    other.Unregister();
    ASSERT_TRUE(net.PumpUntil([&] { return net.server->games().size() == 1; }));
    EXPECT_FALSE(other.listed());
    EXPECT_TRUE(net.Logged("gone 127.0.0.1:7778 Bob (closed)"));
    EXPECT_EQ(net.server->connections(), 3u);
    host.Close();
    ASSERT_TRUE(net.PumpUntil([&] { return net.server->games().empty(); }));
    EXPECT_TRUE(net.Logged("gone 127.0.0.1:7777 小星的游戏 (left)"));
    EXPECT_TRUE(net.Listed(finder).empty());
    EXPECT_FALSE(finder.unreachable());
}

// Heartbeats keep a host listed however long it runs; a host that stops
// being heard (hung, cable out) is forgotten after kForgetAfter on the
// lobby's clock, while the finder that keeps talking stays connected.
TEST(Lobby, AHostNotHeardIsForgotten) {
    Loopback net;
    LobbyClient& host = net.Client();
    LobbyClient& finder = net.Client();
    host.Register(7777, "主机", 1, 8);
    ASSERT_TRUE(net.PumpUntil([&] { return host.listed(); }));
    net.Advance(60);
    EXPECT_EQ(net.server->games().size(), 1u);
    EXPECT_FALSE(host.unreachable());
    EXPECT_FALSE(finder.unreachable());

    net.Pause(host);
    net.Advance(LobbyServer::kForgetAfter - 1);
    EXPECT_EQ(net.server->games().size(), 1u) << "forgotten too soon";
    net.Advance(2);
    EXPECT_TRUE(net.server->games().empty());
    EXPECT_TRUE(net.Logged("gone 127.0.0.1:7777 主机 (not heard)"));
    EXPECT_EQ(net.server->connections(), 1u);
    EXPECT_TRUE(net.Listed(finder).empty());
}

// Nobody listens at the lobby's address: the client says so once
// kAnswerTimeout has passed on its own clock, not before.
TEST(Lobby, AClientWithNoLobbyReportsUnreachableAfterTheTimeout) {
    // A port that was free a moment ago.
    ENetAddress any{};
    enet_address_set_host_ip(&any, "127.0.0.1");
    ENetHost* probe = enet_host_create(&any, 1, 1, 0, 0);
    ASSERT_NE(probe, nullptr);
    ENetAddress bound{};
    enet_socket_get_address(probe->socket, &bound);
    enet_host_destroy(probe);

    for (bool asHost : {false, true}) {
        LobbyClient c;
        ASSERT_TRUE(c.Open("127.0.0.1", bound.port));
        if (asHost)
            c.Register(7777, "主机", 1, 8);
        else
            c.RequestList();
        double now = 100;
        for (; now < 100 + LobbyClient::kAnswerTimeout - 0.1; now += 0.1) {
            for (int i = 0; i < 5; ++i) c.Service(now);
            ASSERT_FALSE(c.unreachable()) << "at " << now - 100 << " s";
        }
        c.Service(now + 0.2);
        EXPECT_TRUE(c.unreachable()) << (asHost ? "host" : "finder");
        EXPECT_FALSE(c.answered());
        EXPECT_FALSE(c.listed());
        EXPECT_TRUE(c.games().empty());
    }
    LobbyClient none;
    EXPECT_FALSE(none.OpenSetting(""));
    EXPECT_FALSE(none.OpenSetting("lobby.example"));
    EXPECT_FALSE(none.OpenSetting("127.0.0.1:"));
    EXPECT_FALSE(none.OpenSetting("127.0.0.1:0"));
    EXPECT_FALSE(none.OpenSetting("127.0.0.1:70000"));
    EXPECT_FALSE(none.OpenSetting("127.0.0.1:12x"));
    EXPECT_FALSE(none.open());
    EXPECT_TRUE(none.OpenSetting("127.0.0.1:" + std::to_string(bound.port)));
}

// A lobby given by name is looked up while the game goes on: a host and a
// finder reach one on "localhost" as they would at its address, and a name
// that finds nothing ends up unreachable on the caller's clock like a lobby
// that never answers.
TEST(Lobby, ALobbyGivenByNameIsLookedUpWithoutHoldingTheCaller) {
    Loopback net;
    LobbyClient& host = *net.clients.emplace_back(std::make_unique<LobbyClient>());
    ASSERT_TRUE(host.OpenSetting("localhost:" + std::to_string(net.server->port())));
    host.Register(7777, "主机", 1, 8);
    // The lookup runs on its own thread: rounds are given it a millisecond at a time.
    auto pumpUntil = [&](auto done) {
        for (int i = 0; i < 20000 && !done(); ++i) {
            net.Pump();
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
        }
        return done();
    };
    ASSERT_TRUE(pumpUntil([&] { return host.listed(); }));
    LobbyClient& finder = *net.clients.emplace_back(std::make_unique<LobbyClient>());
    ASSERT_TRUE(finder.Open("localhost", net.server->port()));
    finder.RequestList();
    ASSERT_TRUE(pumpUntil([&] { return finder.listsReceived() > 0; }));
    ASSERT_EQ(finder.games().size(), 1u);
    EXPECT_EQ(finder.games()[0].port, 7777);

    LobbyClient& lost = *net.clients.emplace_back(std::make_unique<LobbyClient>());
    ASSERT_TRUE(lost.Open("nowhere.invalid", net.server->port()));
    lost.RequestList();
    net.Advance(LobbyClient::kAnswerTimeout + 1);
    EXPECT_TRUE(lost.unreachable());
    EXPECT_FALSE(lost.answered());
}

// The lobby goes away under a listed host: its heartbeat goes unanswered
// and the host hears it is unreachable; when the lobby is back on the same
// port, the host lists its game again by itself.
TEST(Lobby, AHostOutlivesItsLobbyAndListsAgainWhenItIsBack) {
    Loopback net;
    const std::uint16_t port = net.server->port();
    LobbyClient& host = net.Client();
    host.Register(7777, "主机", 3, 8);
    ASSERT_TRUE(net.PumpUntil([&] { return host.listed(); }));
    net.server.reset();
    net.Advance(LobbyClient::kHeartbeatInterval + LobbyClient::kAnswerTimeout + 0.5);
    EXPECT_TRUE(host.unreachable());
    EXPECT_FALSE(host.listed());

    LobbySettings s;
    s.port = port;
    s.bindAddress = "127.0.0.1";
    net.server = std::make_unique<LobbyServer>(s);
    ASSERT_TRUE(net.server->Listen());
    for (int step = 0; step < 120 && !host.listed(); ++step) net.Advance(0.5);
    ASSERT_TRUE(host.listed());
    EXPECT_FALSE(host.unreachable());
    ASSERT_EQ(net.server->games().size(), 1u);
    EXPECT_EQ(net.server->games()[0].players, 3);
}

// A full lobby turns new games away (and says so); a place that frees up
// takes the next registration.
TEST(Lobby, TheListIsCapped) {
    LobbySettings s;
    s.maxGames = 3;
    Loopback net(s);
    const std::vector<LobbyClient*> hosts = net.RegisterGames(5);
    EXPECT_EQ(net.server->games().size(), 3u);
    EXPECT_TRUE(hosts[3]->listRefused() && hosts[4]->listRefused());
    EXPECT_FALSE(hosts[3]->unreachable());
    EXPECT_EQ(net.server->stats().refusedGames, 2u);
    hosts[0]->Close();
    ASSERT_TRUE(net.PumpUntil([&] { return net.server->games().size() == 2; }));
    net.now += LobbyClient::kUpdateGap;
    hosts[3]->Register(7003, "主机3", 2, 8);
    ASSERT_TRUE(net.PumpUntil([&] { return hosts[3]->listed(); }));
    EXPECT_EQ(net.server->games().back().port, 7003);
}

// One address lists a few games and no more, so a handful of addresses
// cannot fill the lobby; another address still gets its game listed.
TEST(Lobby, OneAddressListsOnlyAFewGames) {
    LobbySettings s;
    s.maxGamesPerAddress = 2;
    Loopback net(s);
    const std::vector<LobbyClient*> hosts = net.RegisterGames(3);
    EXPECT_TRUE(hosts[0]->listed() && hosts[1]->listed());
    EXPECT_TRUE(hosts[2]->listRefused());
    EXPECT_EQ(net.server->stats().refusedGames, 1u);
    RawPeer other(net.server->port(), "127.0.0.2");
    net.raws.push_back([&] { other.Service(); });
    ASSERT_TRUE(net.PumpUntil([&] { return other.connected; }));
    other.Send(EncodeLobby(LobbyRegister{7100, 1, 8, "远方"}));
    ASSERT_TRUE(net.PumpUntil([&] { return other.listed; }));
    EXPECT_EQ(net.server->games().size(), 3u);
    // A place that frees up at that address takes its next game.
    hosts[0]->Close();
    ASSERT_TRUE(net.PumpUntil([&] { return net.server->games().size() == 2; }));
    net.now += LobbyClient::kUpdateGap;
    hosts[2]->Register(7002, "主机2", 2, 8);
    ASSERT_TRUE(net.PumpUntil([&] { return hosts[2]->listed(); }));
}

// A game that asks every frame (the counts changing as players come, the
// finder refreshing) is paced by its client and never taken for a flood;
// the lobby ends up with the last counts and the finder with fresh lists.
TEST(Lobby, AGameAskingEveryFrameIsNoFlood) {
    Loopback net;
    LobbyClient& host = net.Client();
    LobbyClient& finder = net.Client();
    for (int frame = 0; frame < 600; ++frame) {
        host.Register(7777, "主机", frame / 20 % 8 + 1, 8);
        finder.RequestList();
        net.now += 1.0 / 60;
        net.Pump();
    }
    for (int i = 0; i < 60; ++i) {
        net.now += 1.0 / 60;
        net.Pump();
    }
    EXPECT_EQ(net.server->stats().droppedPeers, 0u);
    EXPECT_TRUE(host.listed());
    ASSERT_EQ(net.server->games().size(), 1u);
    EXPECT_EQ(net.server->games()[0].players, 599 / 20 % 8 + 1);
    EXPECT_GE(finder.listsReceived(), 8);
    EXPECT_LE(finder.listsReceived(), 11);
    EXPECT_FALSE(finder.unreachable());
}

// A connection that asks for the list again and again but never reads the
// replies is cut off before they pile up in the lobby.
TEST(Lobby, AFinderThatNeverReadsIsDropped) {
    LobbySettings s;
    s.maxConnectionsPerAddress = 100;
    s.maxGamesPerAddress = 100;
    Loopback net(s);
    for (int i = 0; i < static_cast<int>(kLobbyGamesPerPage) + 1; ++i) {
        LobbyClient& h = net.Client();
        h.Register(static_cast<std::uint16_t>(7000 + i), "主机" + std::to_string(i), 1, 8);
        ASSERT_TRUE(net.PumpUntil([&] { return h.listed(); }));
    }
    RawPeer raw(net.server->port());
    ASSERT_TRUE(net.PumpUntil([&] {
        raw.Service();
        return raw.connected;
    }));
    // Within the message rate, two pages a reply, and not one acknowledged.
    for (int i = 0; i < 60 && net.server->stats().droppedPeers == 0; ++i) {
        raw.Send(EncodeLobby(LobbyListRequest{}));
        net.now += 0.25;
        for (int k = 0; k < 10; ++k) net.Pump();
    }
    EXPECT_EQ(net.server->stats().droppedPeers, 1u);
    EXPECT_EQ(net.server->connections(), kLobbyGamesPerPage + 1);
    EXPECT_EQ(net.Listed(*net.clients[0]).size(), kLobbyGamesPerPage + 1);
}

// More games than one datagram holds: the finder gets them all, in the
// order they registered, each page under the datagram budget.
TEST(Lobby, ALongListArrivesWholeInPages) {
    LobbySettings s;
    s.maxConnectionsPerAddress = 100;
    s.maxGamesPerAddress = 100;
    Loopback net(s);
    const int count = static_cast<int>(kLobbyGamesPerPage) * 2 + 5;
    for (int i = 0; i < count; ++i) {
        LobbyClient& h = net.Client();
        h.Register(static_cast<std::uint16_t>(7000 + i), std::string(kMaxNameBytes - 2, 'n') + std::to_string(10 + i),
                   i % 8, 8);
        ASSERT_TRUE(net.PumpUntil([&] { return h.listed(); })) << i;
    }
    LobbyClient& finder = net.Client();
    std::vector<LobbyGame> games = net.Listed(finder);
    ASSERT_EQ(games.size(), static_cast<std::size_t>(count));
    for (int i = 0; i < count; ++i) {
        EXPECT_EQ(games[static_cast<std::size_t>(i)].port, 7000 + i);
        EXPECT_EQ(games[static_cast<std::size_t>(i)].players, i % 8);
    }
    EXPECT_LE(net.server->stats().largestReplyBytes, kMaxLobbyMessageBytes);
    EXPECT_EQ(finder.listsReceived(), 1);
}

// The lobby lists a game under the address its registration came from: the
// registration carries none, and bytes that try to add one are refused.
TEST(Lobby, TheListedAddressIsTheRegistrationsOwn) {
    Loopback net;
    RawPeer raw(net.server->port(), "127.0.0.2");
    net.raws.push_back([&] { raw.Service(); });
    ASSERT_TRUE(net.PumpUntil([&] { return raw.connected; }));
    raw.Send(EncodeLobby(LobbyRegister{7777, 1, 8, "远方"}));
    ASSERT_TRUE(net.PumpUntil([&] { return raw.listed; }));
    ASSERT_EQ(net.server->games().size(), 1u);
    EXPECT_EQ(net.server->games()[0].address, "127.0.0.2");
    LobbyClient& finder = net.Client();
    std::vector<LobbyGame> games = net.Listed(finder);
    ASSERT_EQ(games.size(), 1u);
    EXPECT_EQ(games[0].address, "127.0.0.2");
    EXPECT_EQ(games[0].port, 7777);
}

std::vector<std::uint8_t> Cut(std::vector<std::uint8_t> b, std::size_t n) {
    b.resize(n);
    return b;
}
std::vector<std::uint8_t> Plus(std::vector<std::uint8_t> b, std::vector<std::uint8_t> more) {
    b.insert(b.end(), more.begin(), more.end());
    return b;
}

// Each kind of hostile traffic from its own raw peer, into a lobby with one
// honest host and one finder: the offender is cut off (or its datagram
// refused), its game is not listed, and the lobby keeps serving.
TEST(Lobby, HostileTrafficIsDroppedAndTheLobbyKeepsServing) {
    const std::vector<std::uint8_t> reg = EncodeLobby(LobbyRegister{6666, 1, 8, "坏人"});
    struct Case {
        const char* what;
        bool registerFirst;
        std::vector<std::vector<std::uint8_t>> packets;
        bool expectDropped;
    } cases[] = {
        {"garbage", false, {{0xde, 0xad, 0xbe, 0xef}}, true},
        {"a truncated registration", false, {Cut(reg, reg.size() - 2)}, true},
        {"a registration naming another address", false, {Plus(reg, {10, 0, 0, 1, 0x61, 0x1e})}, true},
        {"another version", false, {{4, kLobbyVersion + 1}}, true},
        {"an oversized message", true, {Plus(reg, std::vector<std::uint8_t>(1500, 'a'))}, true},
        {"a packet over the transport's limit", true, {std::vector<std::uint8_t>(20000, 1)}, false},
        {"the lobby's own list", true, {EncodeLobby(LobbyList{})}, true},
        {"the lobby's own ack", true, {EncodeLobby(LobbyAck{true})}, true},
        {"a flood of registrations", true, {}, true},
        {"a flood of list requests", false, {}, true},
        {"an honest update", true, {EncodeLobby(LobbyRegister{6666, 2, 8, "坏人"})}, false},
    };
    for (Case& c : cases) {
        if (std::string(c.what) == "a flood of registrations") c.packets.assign(100, reg);
        if (std::string(c.what) == "a flood of list requests") c.packets.assign(100, EncodeLobby(LobbyListRequest{}));
        Loopback net;
        LobbyClient& host = net.Client();
        LobbyClient& finder = net.Client();
        host.Register(7777, "好人", 1, 8);
        ASSERT_TRUE(net.PumpUntil([&] { return host.listed(); })) << c.what;
        RawPeer raw(net.server->port());
        net.raws.push_back([&] { raw.Service(); });
        ASSERT_TRUE(net.PumpUntil([&] { return raw.connected; })) << c.what;
        if (c.registerFirst) {
            raw.Send(reg);
            ASSERT_TRUE(net.PumpUntil([&] { return raw.listed; })) << c.what;
        }
        for (auto& bytes : c.packets) raw.Send(bytes);
        net.PumpUntil([&] { return raw.dropped; }, c.expectDropped ? 20000 : 200);
        EXPECT_EQ(raw.dropped, c.expectDropped) << c.what;
        EXPECT_EQ(net.server->stats().droppedPeers, c.expectDropped ? 1u : 0u) << c.what;
        const std::size_t rawListed = c.registerFirst && !c.expectDropped ? 1 : 0;
        EXPECT_EQ(net.server->games().size(), 1 + rawListed) << c.what;
        std::vector<LobbyGame> games = net.Listed(finder);
        ASSERT_EQ(games.size(), 1 + rawListed) << c.what;
        EXPECT_EQ(games[0].hostName, "好人") << c.what;
        if (c.registerFirst && c.expectDropped) {
            EXPECT_TRUE(net.Logged("坏人 (")) << c.what;
        }
        EXPECT_FALSE(host.unreachable()) << c.what;
        EXPECT_TRUE(host.listed()) << c.what;
    }
}

// Datagrams that are not ENet at all, one over the transport's buffer: the
// lobby counts them refused and goes on.
TEST(Lobby, RawDatagramsAreDroppedNotFatal) {
    Loopback net;
    LobbyClient& host = net.Client();
    host.Register(7777, "主机", 1, 8);
    ASSERT_TRUE(net.PumpUntil([&] { return host.listed(); }));
    ENetSocket s = enet_socket_create(ENET_SOCKET_TYPE_DATAGRAM);
    ASSERT_NE(s, ENET_SOCKET_NULL);
    ENetAddress to{};
    enet_address_set_host_ip(&to, "127.0.0.1");
    to.port = net.server->port();
    std::vector<std::uint8_t> big(5000, 0xab), junk{1, 2, 3};
    for (auto* b : {&big, &junk, &big}) {
        ENetBuffer buf;
        buf.data = b->data();
        buf.dataLength = b->size();
        enet_socket_send(s, &to, &buf, 1);
    }
    EXPECT_TRUE(net.PumpUntil([&] { return net.server->stats().droppedDatagrams >= 2; }));
    LobbyClient& finder = net.Client();
    EXPECT_EQ(net.Listed(finder).size(), 1u);
    enet_socket_destroy(s);
}

}  // namespace
}  // namespace jv::shooter::net
