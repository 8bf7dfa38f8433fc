#include <gtest/gtest.h>
#include <enet/enet.h>

#include <thread>
#include <vector>

#include "platform/shooter/net/lan_discovery.h"

namespace jv::shooter::net {
namespace {

void SendRaw(std::uint16_t port, std::vector<std::uint8_t> bytes) {
    ENetSocket s = enet_socket_create(ENET_SOCKET_TYPE_DATAGRAM);
    ENetAddress to{};
    enet_address_set_host_ip(&to, "127.0.0.1");
    to.port = port;
    ENetBuffer buf;
    buf.data = bytes.data();
    buf.dataLength = bytes.size();
    enet_socket_send(s, &to, &buf, 1);
    enet_socket_destroy(s);
}

template <class Done>
bool PollUntil(LanFinder& f, double now, Done done) {
    for (int i = 0; i < 20000 && !done(); ++i) {
        f.Poll(now);
        std::this_thread::yield();
    }
    return done();
}

// Announcements on the discovery port make a list of games by where they
// came from; junk on the port is refused, a game not heard for a while is
// forgotten, and stopping clears the list.
TEST(ShooterLanDiscovery, FindsAnnouncedGamesAndForgetsSilentOnes) {
    LanFinder finder;
    ASSERT_TRUE(finder.Start(0, "127.0.0.1"));
    ASSERT_TRUE(finder.finding());
    const std::uint16_t port = finder.port();
    ASSERT_NE(port, 0);
    LanAnnouncer host;
    ASSERT_TRUE(host.Open(port, "127.0.0.1"));
    SendRaw(port, {0xde, 0xad});
    SendRaw(port, std::vector<std::uint8_t>(5000, 9));  // over the read buffer
    SendRaw(port, Encode(HelloMessage{kProtocolVersion, "小星"}));
    ASSERT_TRUE(host.Announce({kProtocolVersion, 47778, 2, 16, "小星的游戏"}));
    ASSERT_TRUE(host.Announce({kProtocolVersion, 47778, 3, 16, "小星的游戏"}));
    ASSERT_TRUE(host.Announce({kProtocolVersion, 47790, 1, 8, "小月"}));
    ASSERT_TRUE(PollUntil(finder, 1.0, [&] { return finder.games().size() == 2 && finder.refused() >= 3; }))
        << finder.games().size() << " games, " << finder.refused() << " refused";
    const LanGame& g = finder.games()[0];
    EXPECT_EQ(g.address, "127.0.0.1");
    EXPECT_EQ(g.port, 47778);
    EXPECT_EQ(g.hostName, "小星的游戏");
    EXPECT_EQ(g.players, 3);  // the newer announcement
    EXPECT_EQ(g.maxPlayers, 16);
    EXPECT_EQ(finder.games()[1].port, 47790);
    // Only the second game speaks up again; the first is forgotten.
    ASSERT_TRUE(host.Announce({kProtocolVersion, 47790, 2, 8, "小月"}));
    ASSERT_TRUE(PollUntil(finder, 4.5, [&] { return finder.games().size() == 1; }));
    finder.Poll(5.0);
    ASSERT_EQ(finder.games().size(), 1u);
    EXPECT_EQ(finder.games()[0].port, 47790);
    EXPECT_EQ(finder.games()[0].players, 2);
    finder.Poll(10);
    EXPECT_TRUE(finder.games().empty());
    ASSERT_TRUE(host.Announce({kProtocolVersion, 47790, 2, 8, "小月"}));
    finder.Stop();
    EXPECT_FALSE(finder.finding());
    finder.Poll(10);
    EXPECT_TRUE(finder.games().empty());
}

// A host's beacon, run every frame on the host's clock, speaks once a
// second on the port it was given, so a finder keeps the game listed while
// it runs and forgets it soon after it stops.
TEST(ShooterLanDiscovery, ABeaconAnnouncesOnceASecondOnTheGivenPort) {
    LanFinder finder;
    ASSERT_TRUE(finder.Start(0, "127.0.0.1"));
    LanBeacon beacon;
    EXPECT_FALSE(beacon.Update(0, {}));  // not open: nothing
    ASSERT_TRUE(beacon.Open(finder.port(), "127.0.0.1"));
    std::vector<double> sentAt;
    AnnounceMessage game{kProtocolVersion, 47778, 1, 8, "小星的游戏"};
    for (int frame = 0; frame <= 4 * 60; ++frame) {
        const double now = 10 + frame / 60.0;
        game.players = static_cast<std::uint8_t>(1 + frame / 120);
        if (beacon.Update(now, game)) sentAt.push_back(now);
        finder.Poll(now);
    }
    ASSERT_EQ(sentAt.size(), 5u);  // at 10, 11, 12, 13 and 14 s
    for (std::size_t i = 0; i < sentAt.size(); ++i) EXPECT_NEAR(sentAt[i], 10.0 + static_cast<double>(i), 1e-9);
    ASSERT_TRUE(PollUntil(finder, 14, [&] { return !finder.games().empty() && finder.games()[0].players == 3; }));
    EXPECT_EQ(finder.games()[0].port, 47778);
    finder.Poll(14 + LanFinder::kForgetAfter + 0.1);  // the beacon fell silent
    EXPECT_TRUE(finder.games().empty());
    beacon.Close();
    EXPECT_FALSE(beacon.open());
    EXPECT_FALSE(beacon.Update(20, game));
}

}  // namespace
}  // namespace jv::shooter::net
