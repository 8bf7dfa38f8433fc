#pragma once

// The host of a network battleground: it runs the match itself at its fixed
// tick and is the only one that decides anything. A connection asks to play
// under a name and gets a character; from then on its inputs move that
// character and no other (the host finds the character by the connection,
// never by an id in a packet). Each tick every player gets a snapshot on the
// unreliable sequenced channel; joins, leaves, kills and the end go on the
// reliable one. A connection that sends garbage, a message it may not send,
// or more packets than a player can, is dropped on the spot.

#include <cstdint>
#include <functional>
#include <memory>
#include <string>

#include "platform/shooter/match.h"

namespace jv::shooter::net {

struct HostSettings {
    std::uint16_t port = 0;  // 0: any free port (see NetHost::port)
    std::string bindAddress;  // empty: every interface
    int maxPlayers = 16;
    float health = 100;        // a remote player's health
    int snapshotInterval = 1;  // ticks between snapshots
    // Packets a connection may send: this many per tick on average, with a
    // burst of half a second's worth for a stutter on its side.
    int packetsPerTick = 3;
    int packetBurst = 90;
};

struct HostStats {
    std::uint64_t droppedDatagrams = 0;  // refused by the transport (e.g. over its receive buffer)
    std::uint64_t droppedPeers = 0;      // cut off for garbage or flooding
    std::size_t lastSnapshotBytes = 0;
    std::size_t largestSnapshotBytes = 0;
};

class NetHost {
public:
    explicit NetHost(Match& match, HostSettings settings = {});
    ~NetHost();
    NetHost(const NetHost&) = delete;
    NetHost& operator=(const NetHost&) = delete;

    bool Listen();
    std::uint16_t port() const;  // the bound port, once listening

    // Reads everything waiting, without blocking.
    void Service();
    // One tick: the players' latest inputs onto their characters, one match
    // step, then the snapshots and events go out. Bots are the owner's:
    // drive them before calling this.
    void Tick();

    int playerCount() const;
    const HostStats& stats() const { return stats_; }

    // A player's character whose connection went away; the owner may hand it
    // to a bot. Until then it stands still.
    std::function<void(int characterId)> onLeft;

private:
    struct Impl;
    std::unique_ptr<Impl> impl_;
    HostStats stats_;
};

}  // namespace jv::shooter::net
