#include "platform/shooter/net/lobby_client.h"

#include <algorithm>
#include <charconv>
#include <deque>
#include <mutex>
#include <thread>
#include <type_traits>
#include <variant>

#include "platform/shooter/net/enet_use.h"
#include "platform/shooter/net/net_message.h"

namespace jv::shooter::net {

namespace {
constexpr int kMaxServiceRounds = 512;
constexpr std::size_t kMaxPacketBytes = 4096;
constexpr std::size_t kMaxAwaitedAcks = 64;
constexpr std::size_t kRegisterIndex = 0;    // LobbyMessage's alternatives
constexpr std::size_t kUnregisterIndex = 1;
static_assert(std::is_same_v<std::variant_alternative_t<kRegisterIndex, LobbyMessage>, LobbyRegister>);
static_assert(std::is_same_v<std::variant_alternative_t<kUnregisterIndex, LobbyMessage>, LobbyUnregister>);
}  // namespace

// A lobby named rather than dotted is looked up on a thread of its own:
// with a resolver that does not answer that takes many seconds, and the
// frame must go on meanwhile (the game shows it is still connecting). The
// thread keeps the lookup alive, so closing never waits for it.
struct Lookup {
    std::mutex mutex;
    bool done = false, found = false;
    ENetAddress address{};

    static std::shared_ptr<Lookup> Start(const std::string& name) {
        auto lookup = std::make_shared<Lookup>();
        std::thread([lookup, name] {
            ENetAddress a{};
            const bool found = enet_address_set_host(&a, name.c_str()) == 0;
            std::lock_guard<std::mutex> lock(lookup->mutex);
            lookup->address = a;
            lookup->found = found;
            lookup->done = true;
        }).detach();
        return lookup;
    }
};

struct LobbyClient::Impl {
    ~Impl() {
        if (host) enet_host_destroy(host);
    }
    ENetHost* host = nullptr;
    ENetPeer* peer = nullptr;
    ENetAddress address{};
    std::string name;      // the lobby's host name, when it was not given dotted
    bool resolved = false;  // address holds where the lobby is
    std::shared_ptr<Lookup> lookup;
    bool connected = false;
};

LobbyClient::LobbyClient() : impl_(std::make_unique<Impl>()) {}
LobbyClient::~LobbyClient() { Close(); }

bool LobbyClient::open() const { return impl_->host != nullptr; }

bool LobbyClient::Open(const std::string& address, std::uint16_t port) {
    if (!UseEnet() || impl_->host || address.empty() || port == 0) return false;
    ENetAddress a{};
    const bool dotted = enet_address_set_host_ip(&a, address.c_str()) == 0;
    a.port = port;
    impl_->host = enet_host_create(nullptr, 1, 1, 0, 0);
    if (!impl_->host) return false;
    impl_->host->maximumPacketSize = kMaxPacketBytes;
    impl_->address = a;
    impl_->resolved = dotted;
    impl_->name = dotted ? std::string() : address;
    // Opening is asking too: a lobby that never takes the connection (or
    // whose name finds nothing in time) is unreachable.
    StartAsking();
    if (impl_->peer || impl_->lookup) return true;
    Close();
    return false;
}

bool LobbyClient::OpenSetting(const std::string& hostAndPort) {
    const std::size_t colon = hostAndPort.rfind(':');
    if (colon == std::string::npos || colon == 0) return false;
    const std::string digits = hostAndPort.substr(colon + 1);
    unsigned port = 0;
    auto [end, ec] = std::from_chars(digits.data(), digits.data() + digits.size(), port);
    if (ec != std::errc{} || end != digits.data() + digits.size() || port == 0 || port > 65535) return false;
    return Open(hostAndPort.substr(0, colon), static_cast<std::uint16_t>(port));
}

void LobbyClient::Close() {
    if (impl_->peer) {
        enet_peer_disconnect_now(impl_->peer, 0);
        enet_host_flush(impl_->host);
    }
    if (impl_->host) enet_host_destroy(impl_->host);
    impl_->host = nullptr;
    impl_->peer = nullptr;
    impl_->connected = false;
    impl_->resolved = false;
    impl_->lookup.reset();
    impl_->name.clear();
    registration_.reset();
    registrationDue_ = listDue_ = listInFlight_ = false;
    awaitingAck_.clear();
    asking_ = askStamped_ = false;
    answered_ = unreachable_ = listed_ = refused_ = false;
    lastRegistered_ = lastListed_ = -1e9;
    games_.clear();
    pending_.clear();
    nextPage_ = 0;
}

void LobbyClient::Connect() {
    impl_->connected = false;
    if (!impl_->resolved) {
        // Connects once the name is found (see Service); looked up again
        // when an earlier lookup found nothing.
        if (!impl_->lookup) impl_->lookup = Lookup::Start(impl_->name);
        return;
    }
    impl_->peer = enet_host_connect(impl_->host, &impl_->address, 1, 0);
    if (impl_->peer) enet_host_flush(impl_->host);
}

bool LobbyClient::Resolving() {
    if (!impl_->lookup) return false;
    std::shared_ptr<Lookup> lookup = impl_->lookup;
    std::lock_guard<std::mutex> lock(lookup->mutex);
    if (!lookup->done) return true;
    impl_->lookup.reset();
    if (lookup->found) {
        const std::uint16_t port = impl_->address.port;
        impl_->address = lookup->address;
        impl_->address.port = port;
        impl_->resolved = true;
    }
    return false;
}

void LobbyClient::StartAsking() {
    if (!impl_->host) return;
    if (!impl_->peer && !impl_->lookup) Connect();
    if (!asking_) {
        asking_ = true;
        askStamped_ = false;
    }
}

void LobbyClient::Send(const LobbyMessage& m) {
    if (!impl_->connected) return;
    std::vector<std::uint8_t> bytes = EncodeLobby(m);
    ENetPacket* p = enet_packet_create(bytes.data(), bytes.size(), ENET_PACKET_FLAG_RELIABLE);
    if (p && enet_peer_send(impl_->peer, 0, p) != 0) enet_packet_destroy(p);
    lastSent_ = now_;
    // The lobby acknowledges these in the order they went.
    if (!std::holds_alternative<LobbyListRequest>(m) && awaitingAck_.size() < kMaxAwaitedAcks)
        awaitingAck_.push_back(m.index());
}

namespace {
bool SameGame(const LobbyRegister& a, const LobbyRegister& b) {
    return a.gamePort == b.gamePort && a.players == b.players && a.maxPlayers == b.maxPlayers &&
           a.hostName == b.hostName;
}
}  // namespace

void LobbyClient::Register(std::uint16_t gamePort, const std::string& hostName, int players, int maxPlayers) {
    std::string name = CleanName(hostName);
    if (name.empty()) name = "主机";
    const int most = std::clamp(maxPlayers, 1, kMaxLobbyPlayers);
    const LobbyRegister game{std::max<std::uint16_t>(gamePort, 1),
                             static_cast<std::uint8_t>(std::clamp(players, 0, most)),
                             static_cast<std::uint8_t>(most), name};
    if (registration_ && SameGame(*registration_, game) && (listed_ || registrationDue_)) return;
    registration_ = game;
    registrationDue_ = true;
    StartAsking();
}

void LobbyClient::Unregister() {
    if (!registration_) return;
    registration_.reset();
    registrationDue_ = listed_ = refused_ = false;
    Send(LobbyUnregister{});  // not connected: the lobby forgets it by itself
}

void LobbyClient::RequestList() {
    listDue_ = true;
    StartAsking();
}

void LobbyClient::Lost() {
    if (impl_->peer) enet_peer_disconnect_now(impl_->peer, 0);
    impl_->peer = nullptr;
    impl_->connected = false;
    unreachable_ = true;
    listed_ = false;
    asking_ = false;
    registrationDue_ = registration_.has_value();
    listDue_ = listInFlight_ = false;
    awaitingAck_.clear();
    lostAt_ = now_;
}

void LobbyClient::Handle(const LobbyMessage& m) {
    answered_ = true;
    unreachable_ = false;
    asking_ = false;
    if (auto* a = std::get_if<LobbyAck>(&m)) {
        if (awaitingAck_.empty()) return;
        const std::size_t answers = awaitingAck_.front();
        awaitingAck_.pop_front();
        // An ack to a heartbeat that went before a registration says nothing of it.
        const bool registrationPending =
            registrationDue_ || std::count(awaitingAck_.begin(), awaitingAck_.end(), kRegisterIndex) > 0;
        if (!registration_ || answers == kUnregisterIndex || (answers != kRegisterIndex && registrationPending))
            return;
        listed_ = a->listed;
        refused_ = !a->listed && answers == kRegisterIndex;
    } else if (auto* l = std::get_if<LobbyList>(&m)) {
        if (l->page == 0) {
            pending_.clear();
            nextPage_ = 0;
        }
        if (l->page != nextPage_) {  // a page out of its reply: wait for the next whole one
            nextPage_ = -1;
            return;
        }
        for (const LobbyListEntry& g : l->games)
            if (pending_.size() < kMaxGames)
                pending_.push_back({Ipv4Text(g.ipv4), g.port, g.hostName, g.players, g.maxPlayers});
        ++nextPage_;
        if (l->page + 1 == l->pages) {
            games_ = std::move(pending_);
            pending_.clear();
            listInFlight_ = false;
            ++listsReceived_;
        }
    }
}

void LobbyClient::Service(double now) {
    now_ = now;
    if (!impl_->host) return;
    if (asking_ && !askStamped_) {
        askedAt_ = now;
        askStamped_ = true;
    }
    // A name just found: connect if anything is still being asked (a host
    // that gave up meanwhile tries again after kRetryInterval).
    if (impl_->lookup && !Resolving() && impl_->resolved && asking_ && !impl_->peer) Connect();
    ENetEvent e;
    for (int round = 0; round < kMaxServiceRounds && impl_->peer; ++round) {
        int r = enet_host_service(impl_->host, &e, 0);
        if (r == 0) break;
        if (r < 0) continue;  // a refused datagram
        switch (e.type) {
            case ENET_EVENT_TYPE_CONNECT:
                impl_->connected = true;
                unreachable_ = false;
                // Nothing else asked: taking the connection answers the opening.
                if (!registration_ && !listDue_) asking_ = false;
                registrationDue_ = registration_.has_value();
                lastSent_ = now;
                break;
            case ENET_EVENT_TYPE_RECEIVE: {
                std::optional<LobbyMessage> m = DecodeLobby(e.packet->data, e.packet->dataLength);
                enet_packet_destroy(e.packet);
                // A lobby that speaks garbage or a game's part is not one to trust.
                if (!m || !(std::holds_alternative<LobbyAck>(*m) || std::holds_alternative<LobbyList>(*m))) {
                    Lost();
                    break;
                }
                Handle(*m);
                break;
            }
            case ENET_EVENT_TYPE_DISCONNECT:
                impl_->peer = nullptr;  // already reset by the transport
                Lost();
                break;
            case ENET_EVENT_TYPE_NONE:
                break;
        }
    }
    if (impl_->connected) {
        if (registrationDue_ && now - lastRegistered_ >= kUpdateGap) {
            Send(*registration_);
            registrationDue_ = false;
            lastRegistered_ = now;
        }
        if (listDue_ && !listInFlight_ && now - lastListed_ >= kListGap) {
            Send(LobbyListRequest{});
            listDue_ = false;
            listInFlight_ = true;
            lastListed_ = now;
        }
        if (now - lastSent_ >= kHeartbeatInterval) {
            Send(LobbyHeartbeat{});
            StartAsking();
        }
    }
    if (!impl_->peer && !impl_->lookup && registration_ && now - lostAt_ >= kRetryInterval) {
        Connect();
        asking_ = true;
        askedAt_ = now;
        askStamped_ = true;
    }
    // No answer in time on our clock: whatever the transport still hopes,
    // this connection is given up (a host tries again after kRetryInterval).
    if (asking_ && askStamped_ && now - askedAt_ > kAnswerTimeout) Lost();
    if (impl_->host) enet_host_flush(impl_->host);
}

}  // namespace jv::shooter::net
