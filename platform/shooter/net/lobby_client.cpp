#include "platform/shooter/net/lobby_client.h"

#include <algorithm>
#include <charconv>

#include "platform/shooter/net/enet_use.h"
#include "platform/shooter/net/net_message.h"

namespace jv::shooter::net {

namespace {
constexpr int kMaxServiceRounds = 512;
constexpr std::size_t kMaxPacketBytes = 4096;
constexpr std::size_t kMaxOutbox = 8;
}  // namespace

struct LobbyClient::Impl {
    ~Impl() {
        if (host) enet_host_destroy(host);
    }
    ENetHost* host = nullptr;
    ENetPeer* peer = nullptr;
    ENetAddress address{};
    bool connected = false;
};

LobbyClient::LobbyClient() : impl_(std::make_unique<Impl>()) {}
LobbyClient::~LobbyClient() { Close(); }

bool LobbyClient::open() const { return impl_->host != nullptr; }

bool LobbyClient::Open(const std::string& address, std::uint16_t port) {
    if (!UseEnet() || impl_->host || address.empty() || port == 0) return false;
    ENetAddress a{};
    if (enet_address_set_host_ip(&a, address.c_str()) != 0 && enet_address_set_host(&a, address.c_str()) != 0)
        return false;
    a.port = port;
    impl_->host = enet_host_create(nullptr, 1, 1, 0, 0);
    if (!impl_->host) return false;
    impl_->host->maximumPacketSize = kMaxPacketBytes;
    impl_->address = a;
    Connect();
    // Opening is asking too: a lobby that never takes the connection is unreachable.
    asking_ = true;
    askStamped_ = false;
    return impl_->peer != nullptr;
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
    registration_.reset();
    outbox_.clear();
    asking_ = askStamped_ = false;
    answered_ = unreachable_ = listed_ = refused_ = false;
    games_.clear();
    pending_.clear();
    nextPage_ = 0;
}

void LobbyClient::Connect() {
    impl_->connected = false;
    impl_->peer = enet_host_connect(impl_->host, &impl_->address, 1, 0);
    if (impl_->peer) enet_host_flush(impl_->host);
}

void LobbyClient::Send(const LobbyMessage& m) { Send(EncodeLobby(m)); }

void LobbyClient::Send(std::vector<std::uint8_t> bytes) {
    if (!impl_->connected) {
        if (outbox_.size() < kMaxOutbox) outbox_.push_back(std::move(bytes));
        return;
    }
    ENetPacket* p = enet_packet_create(bytes.data(), bytes.size(), ENET_PACKET_FLAG_RELIABLE);
    if (p && enet_peer_send(impl_->peer, 0, p) != 0) enet_packet_destroy(p);
    enet_host_flush(impl_->host);
    lastHeartbeat_ = now_;
}

void LobbyClient::Ask(const LobbyMessage& m) {
    if (!impl_->host) return;
    if (!impl_->peer) Connect();
    Send(m);
    if (!asking_) {
        asking_ = true;
        askStamped_ = false;
    }
}

void LobbyClient::Register(std::uint16_t gamePort, const std::string& hostName, int players, int maxPlayers) {
    std::string name = CleanName(hostName);
    if (name.empty()) name = "主机";
    const int most = std::clamp(maxPlayers, 1, kMaxLobbyPlayers);
    registration_ = LobbyRegister{std::max<std::uint16_t>(gamePort, 1),
                                  static_cast<std::uint8_t>(std::clamp(players, 0, most)),
                                  static_cast<std::uint8_t>(most), name};
    Ask(*registration_);
}

void LobbyClient::Unregister() {
    if (!registration_) return;
    registration_.reset();
    listed_ = refused_ = false;
    if (impl_->connected) {
        Send(LobbyUnregister{});
    } else {
        outbox_.clear();  // the queued registration would list it after all
        if (!impl_->peer) asking_ = false;
    }
}

void LobbyClient::RequestList() { Ask(LobbyListRequest{}); }

void LobbyClient::Lost() {
    if (impl_->peer) enet_peer_disconnect_now(impl_->peer, 0);
    impl_->peer = nullptr;
    impl_->connected = false;
    outbox_.clear();
    unreachable_ = true;
    listed_ = false;
    asking_ = false;
    lostAt_ = now_;
}

void LobbyClient::Handle(const LobbyMessage& m) {
    answered_ = true;
    unreachable_ = false;
    asking_ = false;
    if (auto* a = std::get_if<LobbyAck>(&m)) {
        listed_ = registration_ && a->listed;
        refused_ = registration_ && !a->listed;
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
    ENetEvent e;
    for (int round = 0; round < kMaxServiceRounds && impl_->peer; ++round) {
        int r = enet_host_service(impl_->host, &e, 0);
        if (r == 0) break;
        if (r < 0) continue;  // a refused datagram
        switch (e.type) {
            case ENET_EVENT_TYPE_CONNECT: {
                impl_->connected = true;
                unreachable_ = false;
                // Nothing else asked: taking the connection answers the opening.
                if (outbox_.empty() && !registration_) asking_ = false;
                std::vector<std::vector<std::uint8_t>> queued = std::move(outbox_);
                outbox_.clear();
                // A queued registration may be stale; the current one goes last.
                for (auto& bytes : queued)
                    if (bytes[0] != static_cast<std::uint8_t>(LobbyMessageType::Register)) Send(bytes);
                if (registration_) Send(EncodeLobby(*registration_));
                lastHeartbeat_ = now;
                break;
            }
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
    if (impl_->connected && now - lastHeartbeat_ >= kHeartbeatInterval) Ask(LobbyHeartbeat{});
    if (!impl_->peer && registration_ && now - lostAt_ >= kRetryInterval) {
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
