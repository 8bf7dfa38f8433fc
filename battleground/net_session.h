#pragma once

// A network battleground from the front menu to the end of the match. The
// host keeps the match and its NetHost (and, while the lobby is open, tells
// the local network or the online lobby about its game); a player who joined
// keeps its NetClient. The session sits on an object kept across scene
// loads, so the menu's lobby panel and the match scene see the same one;
// leaving, or losing the connection, ends it and the player is back on the
// front menu with the reason.

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "platform/engine/world.h"
#include "platform/shooter/match.h"
#include "platform/shooter/net/lan_discovery.h"
#include "platform/shooter/net/net_client.h"
#include "platform/shooter/net/net_host.h"

namespace jv {

// A game the player can join, heard on the local network or listed by the lobby.
struct FoundGame {
    std::string address;
    std::uint16_t port = 0;
    std::string hostName;
    int players = 0, maxPlayers = 0;
    bool online = false;
};

class NetSession : public Component {
public:
    enum class Role { Host, Client };
    static constexpr int kMaxJoined = 7;      // players besides the host: the lobby panel shows eight
    static constexpr float kPlayerHealth = 300;

    // The running session of the current world, if any.
    static NetSession* Find();
    // Hosts a game: listens on a free port; online registers it with the
    // lobby, otherwise it is announced on the local network. Null when no
    // port could be opened.
    static NetSession* Host(const std::string& playerName, bool online);
    // Joins a found game; the connection is made while the session runs.
    static NetSession* Join(const FoundGame& game, const std::string& playerName);
    // Ends the running session: the host closes its game (its players hear
    // that it left), a player leaves.
    static void End();

    Role role = Role::Host;
    bool online = false;
    // The host's. Shared with the match scene's manager, which still reaches
    // into it as the world tears down after the session has closed.
    std::shared_ptr<shooter::Match> match;
    std::unique_ptr<shooter::net::NetHost> host;  // the host's
    std::unique_ptr<shooter::net::NetClient> client;
    // Set when the connection is gone; the front menu shows it and ends the session.
    std::string lostMessage;
    std::string lobbyAddress;  // online: "host:port" of the lobby

    // The lobby as this end sees it, host first.
    const std::vector<shooter::net::RosterEntry>& roster() const;
    int ownEntry() const;  // the local player's place in the roster, -1 before the host took it in
    bool ready() const;
    void SetReady(bool ready);
    bool CanStart() const;  // host: everyone is ready
    bool StartMatch();      // host: begins the match
    bool started() const;
    // An online host's registration: the lobby never answered, or has answered.
    bool lobbyUnreachable() const;
    bool lobbyAnswered() const;

    void Update() override;
    void OnDestroy() override;

private:
    void Lose(const std::string& message);
    void Announce();
    std::unique_ptr<shooter::net::LanBeacon> beacon_, loopbackBeacon_;
    struct Lobby;
    std::unique_ptr<Lobby> lobby_;
};

// The front menu's search: the local network's announcements and the lobby's list.
class GameFinder {
public:
    GameFinder();
    ~GameFinder();
    // Starts listening on the discovery port; online also asks the lobby
    // (false when the lobby address cannot be used).
    bool Start(std::uint16_t lanPort, const std::string& lobbyAddress);
    void Stop();
    bool finding() const;
    void Poll(double now);
    std::vector<FoundGame> games() const;
    bool lobbyUnreachable() const;
    bool lobbyAnswered() const;
    bool online() const;

private:
    shooter::net::LanFinder lan_;
    struct Lobby;
    std::unique_ptr<Lobby> lobby_;
    double lastAsk_ = -1e9;
};

// The stored lobby address ("host:port"), empty when none is set.
std::string StoredLobbyAddress();
std::uint16_t StoredLanPort();

}  // namespace jv
