/*
 * Keeps a network game alive from the lobby into the match, and searches for games to join. A
 * NetSession is either the host, owning the match and its NetHost, or a joined player owning a
 * NetClient; its object survives scene loads. Update services the connection each frame and,
 * before the match starts, keeps the game listed in the lobby or announced on the local network. A
 * lost connection leaves the object behind with a message, which the front menu shows before it
 * calls End. GameFinder is independent of the session and merges local and lobby games into one
 * list.
 */
#include "battleground/net_session.h"

#include <algorithm>

#include "battleground/battle_manager.h"
#include "platform/shooter/net/lobby_client.h"
#include "platform/store/player_prefs.h"
#include "shell/stored_keys.h"

namespace jv {

using shooter::net::LobbyClient;
using shooter::net::NetClient;
using shooter::net::NetHost;
using shooter::net::RosterEntry;

namespace {
// roster returns a reference, so the case without host or client needs a list that outlives the
// call.
const std::vector<RosterEntry> kNoRoster;

// Unscaled, so network timing goes on while the game's time scale is 0.
double Now() { return World::Current().unscaledTime(); }
}  // namespace

std::string StoredLobbyAddress() { return PlayerPrefs::GetString(keys::kLobbyAddress); }

std::uint16_t StoredLanPort() {
    int port = PlayerPrefs::HasKey(keys::kLanPort) ? PlayerPrefs::GetInt(keys::kLanPort) : keys::kLanPort.defaultInt;
    // A port outside 1 to 65535 falls back to the default. Without the check the cast would wrap,
    // turning 70000 into 4464.
    return static_cast<std::uint16_t>(port > 0 && port < 65536 ? port : keys::kLanPort.defaultInt);
}

// The host's registration with the online lobby.
struct NetSession::Lobby {
    LobbyClient client;
    // No roster has -1 players, so the first Update registers the game.
    int lastPlayers = -1;
};

NetSession* NetSession::Find() { return World::Current().FindObjectOfType<NetSession>(); }

void NetSession::End() {
    for (NetSession* s : World::Current().FindObjectsOfType<NetSession>()) {
        // Close now, not at the end of the frame: the players hear it at once.
        s->OnDestroy();
        Destroy(&s->gameObject());
    }
}

// Returns null on failure, after End has removed the half-built session, so the caller has nothing
// to clean up.
NetSession* NetSession::Host(const std::string& playerName, bool online) {
    End();
    GameObject* o = CreateObject("NetSession");
    // The session is created in the menu and must carry on into the match scene.
    DontDestroyOnLoad(o);
    auto* s = o->AddComponent<NetSession>();
    s->role = Role::Host;
    s->online = online;
    // Created before the NetHost, which is built on a reference to it. Shared ownership lets the
    // battle manager keep the match after the session closes.
    s->match = std::make_shared<shooter::Match>(shooter::Arena::Standard(),
                                                static_cast<std::uint64_t>(Random::Range(1, 1 << 30)));
    shooter::net::HostSettings settings;
    // Counts joined players only; the host's own place comes on top, as in the total given to the
    // lobby.
    settings.maxPlayers = kMaxJoined;
    settings.hostName = playerName;
    settings.health = kPlayerHealth;
    s->host = std::make_unique<NetHost>(*s->match, settings);
    if (!s->host->Listen()) {
        End();
        return nullptr;
    }
    if (online) {
        s->lobby_ = std::make_unique<Lobby>();
        s->lobbyAddress = StoredLobbyAddress();
        if (!s->lobby_->client.OpenSetting(s->lobbyAddress)) {
            End();
            return nullptr;
        }
    } else {
        s->beacon_ = std::make_unique<shooter::net::LanBeacon>();
        s->beacon_->Open(StoredLanPort());
        s->loopbackBeacon_ = std::make_unique<shooter::net::LanBeacon>();
        s->loopbackBeacon_->Open(StoredLanPort(), "127.0.0.1");
    }
    return s;
}

NetSession* NetSession::Join(const FoundGame& game, const std::string& playerName) {
    End();
    GameObject* o = CreateObject("NetSession");
    DontDestroyOnLoad(o);
    auto* s = o->AddComponent<NetSession>();
    s->role = Role::Client;
    s->online = game.online;
    s->client = std::make_unique<NetClient>();
    // Success here does not yet mean a place in the game: the menu shows the player as joining
    // until ownEntry is no longer negative.
    if (!s->client->Connect(game.address, game.port, playerName)) {
        End();
        return nullptr;
    }
    return s;
}

// The reference belongs to the host or client, so it must not be kept past Lose or End.
const std::vector<RosterEntry>& NetSession::roster() const {
    if (host) return host->roster();
    if (client) return client->roster();
    return kNoRoster;
}

// The host is the first roster entry; -1 stands for having no entry.
int NetSession::ownEntry() const {
    if (host) return 0;
    return client ? client->rosterIndex() : -1;
}

bool NetSession::ready() const {
    const auto& r = roster();
    int i = ownEntry();
    // The index is checked against the list at both ends before use, so a player not listed yet
    // counts as not ready.
    return i >= 0 && static_cast<std::size_t>(i) < r.size() && r[static_cast<std::size_t>(i)].ready;
}

// Does nothing once the session is lost, as both ends are gone by then.
void NetSession::SetReady(bool on) {
    if (host) host->SetHostReady(on);
    else if (client) client->SetReady(on);
}

bool NetSession::CanStart() const { return host && !host->started() && host->AllReady(); }

bool NetSession::StartMatch() {
    // If the host refuses to start, the game stays listed and nothing changes.
    if (!host || !host->Start()) return false;
    // Nobody can join any more: the game leaves the lists.
    if (lobby_) lobby_->client.Unregister();
    beacon_.reset();
    loopbackBeacon_.reset();
    return true;
}

bool NetSession::started() const {
    if (host) return host->started();
    return client && client->started();
}

bool NetSession::lobbyUnreachable() const { return lobby_ && lobby_->client.unreachable(); }
bool NetSession::lobbyAnswered() const { return lobby_ && lobby_->client.answered(); }

void NetSession::Announce() {
    // Needs both host and beacon_; Update calls this only when both exist.
    const double now = Now();
    const shooter::net::AnnounceMessage a = host->Announcement();
    beacon_->Update(now, a);
    // This machine hears it too, network or none, so two copies of the game
    // on one machine always find each other.
    if (loopbackBeacon_) loopbackBeacon_->Update(now, a);
}

void NetSession::Lose(const std::string& message) {
    // The first reason is kept, and later calls change nothing.
    if (!lostMessage.empty()) return;
    // Copied before the client is reset, since the message may refer to a string the client owns.
    lostMessage = message.empty() ? "与主机的连接中断" : message;
    client.reset();
    host.reset();
    lobby_.reset();
    beacon_.reset();
    loopbackBeacon_.reset();
    // The front menu shows why and ends the session. A player already
    // reading the end of the match stays on it until leaving.
    if (World::Current().activeScene().name == "mainmenu") return;
    if (BattleManager* m = World::Current().FindObjectOfType<BattleManager>(); m && m->ended) return;
    SceneManager::LoadScene("mainmenu");
}

void NetSession::Update() {
    if (!lostMessage.empty()) return;
    if (client) {
        // Serviced in the lobby and during the match alike, so a loss is noticed in either.
        client->Service(Now());
        if (client->lost()) Lose(client->lostReason());
        return;
    }
    if (!host) return;
    host->Service();
    if (host->started()) return;  // the match scene ticks it from here on
    host->Tick();                 // keeps the lobby: the roster goes out on every change
    if (lobby_) {
        LobbyClient& l = lobby_->client;
        int players = static_cast<int>(host->roster().size());
        // Registers again only when the player count changes, the host included, so the lobby's
        // numbers follow the roster.
        if (players != lobby_->lastPlayers) {
            lobby_->lastPlayers = players;
            l.Register(host->port(), host->roster().front().name, players, kMaxJoined + 1);
        }
        // Losing the session resets lobby_ and with it l, so the check below must remain the last
        // use of l. A lobby that answered once does not end the game by going away later.
        l.Service(Now());
        // A lobby that never answered: nobody can find this game.
        if (l.unreachable() && !l.answered()) Lose("没有连接到大厅");
    } else if (beacon_) {
        Announce();
    }
}

// Each step is guarded or a plain reset, because End calls this ahead of the object's destruction.
void NetSession::OnDestroy() {
    if (lobby_) lobby_->client.Close();
    lobby_.reset();
    beacon_.reset();
    loopbackBeacon_.reset();
    if (client) client->Disconnect();
    client.reset();
    host.reset();  // tells its players the game is closing
    // Released after the host, which holds a reference to it.
    match.reset();
}

// --- finding games ----------------------------------------------------------------

struct GameFinder::Lobby {
    LobbyClient client;
};

GameFinder::GameFinder() = default;
GameFinder::~GameFinder() = default;

// Returns false only when the lobby address cannot be opened; the local search is running by then
// and continues.
bool GameFinder::Start(std::uint16_t lanPort, const std::string& lobbyAddress) {
    Stop();
    lan_.Start(lanPort);
    if (lobbyAddress.empty()) return true;
    lobby_ = std::make_unique<Lobby>();
    if (!lobby_->client.OpenSetting(lobbyAddress)) {
        lobby_.reset();
        return false;
    }
    // Far enough in the past that the first Poll asks for the list at once.
    lastAsk_ = -1e9;
    return true;
}

void GameFinder::Stop() {
    lan_.Stop();
    if (lobby_) lobby_->client.Close();
    lobby_.reset();
}

bool GameFinder::finding() const { return lan_.finding() || lobby_; }
bool GameFinder::online() const { return lobby_ != nullptr; }
bool GameFinder::lobbyUnreachable() const { return lobby_ && lobby_->client.unreachable(); }
bool GameFinder::lobbyAnswered() const { return lobby_ && lobby_->client.answered(); }

void GameFinder::Poll(double now) {
    lan_.Poll(now);
    if (!lobby_) return;
    // The list is asked for again every so often while the panel is open.
    constexpr double kAskEvery = 2.0;
    // After a request at 10.0 the next goes out at the first Poll from 12.0 on. Requests stop once
    // the lobby is unreachable.
    if (now - lastAsk_ >= kAskEvery && !lobby_->client.unreachable()) {
        lastAsk_ = now;
        lobby_->client.RequestList();
    }
    lobby_->client.Service(now);
}

// Local games come first, then the lobby's, and this order gives the indexes used for joining.
std::vector<FoundGame> GameFinder::games() const {
    std::vector<FoundGame> out;
    const auto& lan = lan_.games();
    for (const auto& g : lan) {
        // A game on this machine is heard twice, on its loopback and its
        // broadcast: listed once.
        bool twice = g.address == "127.0.0.1" && std::any_of(lan.begin(), lan.end(), [&](const auto& o) {
                         return o.address != g.address && o.port == g.port && o.hostName == g.hostName;
                     });
        // The loopback entry is the one dropped, and only if another address has the same port and
        // host name; with no network it stays as the sole entry.
        if (!twice) out.push_back({g.address, g.port, g.hostName, g.players, g.maxPlayers, false});
    }
    if (lobby_)
        for (const auto& g : lobby_->client.games())
            out.push_back({g.address, g.port, g.hostName, g.players, g.maxPlayers, true});
    return out;
}

}  // namespace jv
