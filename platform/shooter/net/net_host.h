#pragma once

// The host of a network battleground: it runs the match itself at its fixed
// tick and is the only one that decides anything. A connection asks to play
// under a name and waits in the lobby, ready or not, with the host's own
// player as the first entry; when all are ready the host starts and every
// player gets a character. From then on a connection's inputs move its own
// character and no other (the host finds the character by the connection,
// never by an id in a packet). Every snapshotInterval ticks each player gets
// a snapshot on the unreliable sequenced channel; the roster, the start,
// joins, leaves, kills and the end go on the reliable one. A connection that
// sends garbage, a message it may not send, or more packets than a player
// can, is dropped on the spot.

#include <cstdint>
#include <functional>
#include <memory>
#include <string>

#include "platform/shooter/match.h"
#include "platform/shooter/net/net_message.h"

namespace jv::shooter::net {

struct HostSettings {
    std::uint16_t port = 0;  // 0: any free port (see NetHost::port)
    std::string bindAddress;  // empty: every interface
    int maxPlayers = 16;  // joined players besides the host's own (at most kMaxRosterEntries - 1)
    std::string hostName = "主机";  // the host's own player, roster entry 0
    // false: the host only serves (tests, a machine nobody plays on); its
    // entry stays in the roster, ready, without a character.
    bool hostPlays = true;
    float health = 100;  // a player's health, the host's own too
    // Ticks between snapshots: 20 a second. Every datagram costs the host
    // far more in the system than its bytes; the others are drawn 100 ms
    // (two intervals) back and the own character predicted, so every third
    // tick is enough.
    int snapshotInterval = 3;
    // Packets a connection may send: this many per tick on average (a player
    // sends its inputs every other tick, so twice what it needs), with a
    // burst of a second and a half of a player's sending for a stutter on
    // either side. The pace is judged by the host's ticks or by the clock,
    // whichever allows more, so what a player sent while the host's frame
    // stood still is no flood.
    int packetsPerTick = 1;
    int packetBurst = 45;
    // Seconds, only rising; empty: the system's steady clock.
    std::function<double()> clock;
};

struct HostStats {
    std::uint64_t droppedDatagrams = 0;  // refused by the transport (e.g. over its receive buffer)
    std::uint64_t droppedPeers = 0;      // cut off for garbage or flooding
    std::size_t lastSnapshotBytes = 0;
    std::size_t largestSnapshotBytes = 0;
    std::uint64_t sentBytes = 0;  // everything sent, the transport's own headers and resends included
    // Datagrams through the socket, the transport's own (acks, pings) included:
    // each one is a system call, which is most of what serving costs.
    std::uint64_t sentDatagrams = 0;
    std::uint64_t receivedDatagrams = 0;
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
    // One tick: the players' next inputs onto their characters, one match
    // step, then the snapshots and events go out. Bots are the owner's:
    // drive them before calling this. Before Start it only keeps the lobby.
    void Tick();

    // Before the match: joined players wait in the lobby; the host's own
    // player is entry 0 (name from HostSettings::hostName). Every change
    // goes out to the clients.
    const std::vector<RosterEntry>& roster() const;
    void SetHostReady(bool ready);
    bool AllReady() const;  // every roster entry ready (the host's too)
    // Begins the match: a character for every roster entry, host first, in
    // roster order (false if not all are ready, or already started). A
    // connection that asks to join afterwards is turned away.
    bool Start();
    bool started() const;
    int hostCharacterId() const;  // the host's own character in the match; -1 before Start
    // What the local network is told about this game.
    AnnounceMessage Announcement() const;

    int playerCount() const;  // joined players (waiting in the lobby, then playing), the host's own not counted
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
