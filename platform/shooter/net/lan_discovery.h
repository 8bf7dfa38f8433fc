#pragma once

// Finding games on the local network: a host that plays there announces
// itself on a discovery port every so often; a player looking for a game
// listens on that port and lists what it hears. The list keeps the address
// each announcement came from (never one written inside it) and forgets a
// game not heard for a while.

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "platform/shooter/net/net_message.h"

namespace jv::shooter::net {

constexpr std::uint16_t kDefaultDiscoveryPort = 47777;
constexpr double kAnnounceInterval = 1.0;  // seconds between a host's announcements

struct LanGame {
    std::string address;  // dotted, as the datagram came
    std::uint16_t port = 0;
    std::string hostName;
    int players = 0, maxPlayers = 0;
    double heardAt = 0;
};

class LanAnnouncer {
public:
    LanAnnouncer();
    ~LanAnnouncer();
    // target: the broadcast address of the local network (or one host, for tests).
    bool Open(std::uint16_t discoveryPort = kDefaultDiscoveryPort, const std::string& target = "255.255.255.255");
    bool Announce(const AnnounceMessage& game);
    void Close();

private:
    struct Impl;
    std::unique_ptr<Impl> impl_;
};

// A hosting game's voice on the local network: called every frame with the
// caller's clock, it announces the game at once and then every
// kAnnounceInterval, with whatever the game says of itself at that moment.
class LanBeacon {
public:
    bool Open(std::uint16_t discoveryPort = kDefaultDiscoveryPort, const std::string& target = "255.255.255.255");
    // True when it announced on this call.
    bool Update(double now, const AnnounceMessage& game);
    void Close();
    bool open() const { return open_; }

private:
    LanAnnouncer announcer_;
    bool open_ = false, announced_ = false;
    double last_ = 0;
};

class LanFinder {
public:
    static constexpr double kForgetAfter = 3.0;  // seconds without an announcement
    static_assert(kForgetAfter >= 2 * kAnnounceInterval, "one lost announcement must not forget a game");
    static constexpr std::size_t kMaxGames = 32;

    LanFinder();
    ~LanFinder();
    bool Start(std::uint16_t discoveryPort = kDefaultDiscoveryPort, const std::string& bindAddress = {});
    void Stop();  // stops finding and forgets the list
    bool finding() const;
    std::uint16_t port() const;  // the bound port (Start with 0 picks a free one)
    // Reads what has arrived, without blocking; now is the caller's clock.
    void Poll(double now);
    const std::vector<LanGame>& games() const { return games_; }
    std::uint64_t refused() const { return refused_; }

private:
    struct Impl;
    std::unique_ptr<Impl> impl_;
    std::vector<LanGame> games_;
    std::uint64_t refused_ = 0;
};

}  // namespace jv::shooter::net
