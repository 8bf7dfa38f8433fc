#pragma once

// A game's end of the online lobby: a host registers its game, keeps it
// fresh and takes it down; a player looking for a game asks for the list.
// Nothing blocks: Service reads what has come and sends what is due, on the
// caller's clock. When the lobby has not answered within kAnswerTimeout of
// being asked, unreachable() says so, so the game can tell the player
// plainly instead of waiting.

#include <cstdint>
#include <deque>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "platform/shooter/net/lobby_message.h"
#include "platform/shooter/net/lobby_server.h"

namespace jv::shooter::net {

class LobbyClient {
public:
    static constexpr double kAnswerTimeout = 3.0;     // seconds from asking to giving up
    static constexpr double kHeartbeatInterval = 2.0;  // well inside the lobby's LobbyServer::kForgetAfter
    static constexpr double kRetryInterval = 5.0;      // a host whose lobby went away tries again this often
    // However often the game calls, updates and list requests go out no
    // faster than this, well under what the lobby counts as a flood.
    static constexpr double kUpdateGap = 0.5;
    static constexpr double kListGap = 1.0;
    static constexpr std::size_t kMaxGames = kLobbyGamesPerPage * kMaxLobbyPages;

    LobbyClient();
    ~LobbyClient();
    LobbyClient(const LobbyClient&) = delete;
    LobbyClient& operator=(const LobbyClient&) = delete;

    // Starts connecting (false: no such address, or already open). A name
    // rather than a dotted address is looked up meanwhile, off this thread;
    // one that finds nothing in time makes the lobby unreachable.
    bool Open(const std::string& address, std::uint16_t port);
    // "host:port" as the stored setting holds it; false when empty or malformed.
    bool OpenSetting(const std::string& hostAndPort);
    // Leaves at once, taking the game off the list.
    void Close();
    bool open() const;

    // Lists the game at this port under the given name; again to update the
    // counts. A name with nothing showable left is listed as "主机". Sent
    // from Service; asking again with the same game is no new question.
    void Register(std::uint16_t gamePort, const std::string& hostName, int players, int maxPlayers);
    void Unregister();
    void RequestList();
    void Service(double now);

    bool answered() const { return answered_; }        // the lobby has answered at least once
    bool unreachable() const { return unreachable_; }  // no answer within kAnswerTimeout of asking
    bool listed() const { return listed_; }            // the lobby lists our game
    bool listRefused() const { return refused_; }      // the lobby turned the registration away (full)
    // The last complete list received, in the lobby's order.
    const std::vector<LobbyGame>& games() const { return games_; }
    int listsReceived() const { return listsReceived_; }

private:
    void Send(const LobbyMessage& m);
    void StartAsking();
    void Connect();
    bool Resolving();  // a name lookup still runs; takes its result when done
    void Lost();
    void Handle(const LobbyMessage& m);

    struct Impl;
    std::unique_ptr<Impl> impl_;
    std::optional<LobbyRegister> registration_;
    bool registrationDue_ = false;  // registration_ not yet sent on this connection
    bool listDue_ = false, listInFlight_ = false;
    std::deque<std::size_t> awaitingAck_;  // what each ack on its way answers
    bool asking_ = false, askStamped_ = false;
    double askedAt_ = 0, lastSent_ = 0, lastRegistered_ = -1e9, lastListed_ = -1e9, lostAt_ = 0, now_ = 0;
    bool answered_ = false, unreachable_ = false, listed_ = false, refused_ = false;
    std::vector<LobbyGame> games_, pending_;
    int nextPage_ = 0;
    int listsReceived_ = 0;
};

}  // namespace jv::shooter::net
