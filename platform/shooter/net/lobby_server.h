#pragma once

// The online lobby: a small server of ours that games hosting on the
// internet register with, and that players looking for a game ask for the
// list. It lists a game under the address its registration came from (never
// one written in it) and the game port it names, one game per connection,
// and forgets a game whose connection leaves or is not heard for a while.
// A connection that sends garbage, a message that is not a game's or a
// finder's, or more than a game can, is dropped on the spot.

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace jv::shooter::net {

struct LobbyGame {
    std::string address;  // dotted, as the registration came
    std::uint16_t port = 0;
    std::string hostName;
    int players = 0, maxPlayers = 0;
};

struct LobbySettings {
    std::uint16_t port = 0;   // 0: any free port (see LobbyServer::port)
    std::string bindAddress;  // empty: every interface
    std::size_t maxGames = 256;
    std::size_t maxConnections = 1024;           // hosts and finders together
    std::size_t maxConnectionsPerAddress = 32;   // a house of players behind one router
    // Games listed from one address: a few hosts behind one router, not
    // enough for a handful of addresses to fill the list.
    std::size_t maxGamesPerAddress = 4;
    // Messages a connection may send: this many a second on average, with
    // a burst for a game that registers, updates and lists at once (an
    // honest LobbyClient sends at most 3.5 a second).
    double messagesPerSecond = 6;
    int messageBurst = 20;
    // Replies still unacknowledged by a connection before it counts as one
    // that asks without reading (the list is 9 of them at most).
    std::size_t maxUnreadReplies = 64;
};

struct LobbyStats {
    std::uint64_t droppedDatagrams = 0;  // refused by the transport
    std::uint64_t droppedPeers = 0;      // cut off for garbage or flooding
    std::uint64_t refusedGames = 0;      // registrations turned away by a full list (or its address's share)
    std::size_t largestReplyBytes = 0;
};

class LobbyServer {
public:
    static constexpr double kForgetAfter = 8.0;  // seconds without a word from a connection

    explicit LobbyServer(LobbySettings s = {});
    ~LobbyServer();
    LobbyServer(const LobbyServer&) = delete;
    LobbyServer& operator=(const LobbyServer&) = delete;

    bool Listen();
    std::uint16_t port() const;  // the bound port, once listening

    // Reads everything waiting, without blocking, and forgets connections
    // not heard for kForgetAfter; now is the caller's clock in seconds.
    void Service(double now);
    // Blocks until something arrives or the time is up (for the program's loop).
    void Wait(int milliseconds);

    // The listed games, oldest registration first.
    std::vector<LobbyGame> games() const;
    std::size_t connections() const;
    const LobbyStats& stats() const { return stats_; }

    // One line per game listed or gone ("listed ...", "gone ... (why)"),
    // names as plain text.
    std::function<void(const std::string& line)> log;

private:
    struct Impl;
    std::unique_ptr<Impl> impl_;
    LobbyStats stats_;
};

}  // namespace jv::shooter::net
