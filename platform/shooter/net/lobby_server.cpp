/*
 * Keeps the list of open games for whoever connects, entirely in memory and on the caller's clock.
 * Listen opens the host; after that Service does all the work: it reads events, passes each
 * message to Impl::Receive, drops connections that have gone silent and flushes the replies. A
 * game belongs to the connection that registered it, so it leaves the list when that connection
 * ends or unregisters. The peers map is the one shared state, and there is no lock around it, so
 * calls must not overlap across threads.
 */
#include "platform/shooter/net/lobby_server.h"

#include <algorithm>
#include <unordered_map>

#include "platform/shooter/net/enet_use.h"
#include "platform/shooter/net/lobby_message.h"

namespace jv::shooter::net {

namespace {
// The transport puts a packet together from fragments only up to this;
// anything longer is thrown away before it reaches us.
constexpr std::size_t kMaxPacketBytes = 4096;
// What a connection may leave with the transport, undelivered (ENet keeps
// everything behind a gap in a reliable stream, 32 MB by default).
constexpr std::size_t kMaxWaitingBytes = 2 * kMaxPacketBytes;
// Reads per Service call, so a storm of refused datagrams cannot hold it.
constexpr int kMaxServiceRounds = 1024;

std::uint32_t HostOrder(const ENetAddress& a) {
    const auto* b = reinterpret_cast<const std::uint8_t*>(&a.host);  // network order in memory
    return static_cast<std::uint32_t>(b[0]) << 24 | static_cast<std::uint32_t>(b[1]) << 16 |
           static_cast<std::uint32_t>(b[2]) << 8 | b[3];
}
}  // namespace

struct LobbyServer::Impl {
    // What is remembered per connection. game and order mean something only while listed is true;
    // Unlist clears the flag and leaves the rest as it was.
    struct Peer {
        double heardAt = 0;
        double tokens = 0;
        double refilledAt = 0;
        bool listed = false;
        std::uint64_t order = 0;
        LobbyListEntry game;
    };

    explicit Impl(LobbySettings s) : settings(std::move(s)) {}
    ~Impl() {
        if (host) enet_host_destroy(host);
    }

    void Send(ENetPeer* p, const LobbyMessage& m, LobbyStats& stats) {
        std::vector<std::uint8_t> bytes = EncodeLobby(m);
        stats.largestReplyBytes = std::max(stats.largestReplyBytes, bytes.size());
        ENetPacket* packet = enet_packet_create(bytes.data(), bytes.size(), ENET_PACKET_FLAG_RELIABLE);
        // ENet owns the packet only once enet_peer_send has accepted it; after a failure it is
        // still ours to free.
        if (packet && enet_peer_send(p, 0, packet) != 0) enet_packet_destroy(packet);
    }

    void Say(const std::string& line) const {
        if (log && *log) (*log)(line);
    }
    static std::string Where(const LobbyListEntry& g) { return Ipv4Text(g.ipv4) + ":" + std::to_string(g.port); }

    void Unlist(Peer& peer, const char* why) {
        if (!peer.listed) return;
        peer.listed = false;
        Say("gone " + Where(peer.game) + " " + peer.game.hostName + " (" + why + ")");
    }
    // Cut off on the spot; disconnect_now raises no event of its own.
    void Drop(ENetPeer* p, const char* why) {
        // The entry must go here, since no disconnect event will come to remove it, and ENet
        // reuses its peer slots for later connections. References to the entry are dead after
        // this, which is why Receive returns straight after dropping.
        auto it = peers.find(p);
        if (it != peers.end()) {
            Unlist(it->second, why);
            peers.erase(it);
        }
        enet_peer_disconnect_now(p, 0);
    }

    std::size_t ListedCount() const {
        std::size_t n = 0;
        for (auto& [p, peer] : peers) n += peer.listed ? 1 : 0;
        return n;
    }
    std::size_t ListedFrom(std::uint32_t ipv4) const {
        std::size_t n = 0;
        for (auto& [p, peer] : peers) n += peer.listed && peer.game.ipv4 == ipv4 ? 1 : 0;
        return n;
    }
    // The map has no useful order, so games are sorted by when they were listed. The pointers lead
    // into peers and hold only until their entry is erased.
    std::vector<const Peer*> Listed() const {
        std::vector<const Peer*> out;
        for (auto& [p, peer] : peers)
            if (peer.listed) out.push_back(&peer);
        std::sort(out.begin(), out.end(), [](const Peer* a, const Peer* b) { return a->order < b->order; });
        return out;
    }

    void Receive(ENetPeer* p, const std::uint8_t* data, std::size_t size, LobbyStats& stats) {
        auto it = peers.find(p);
        if (it == peers.end()) return;
        Peer& peer = it->second;
        // A token bucket: time refills it up to messageBurst, and each message costs one token,
        // charged before decoding. At 5 messages per second, 0.4 tokens left and 0.1 s later make
        // 0.9, so the next message goes below zero and drops the peer; exactly 1 would still pass.
        peer.tokens = std::min<double>(settings.messageBurst,
                                       peer.tokens + std::max(0.0, now - peer.refilledAt) * settings.messagesPerSecond);
        // If the clock steps back, nothing is refilled and the later time is kept, so the same
        // stretch is not credited twice.
        peer.refilledAt = std::max(peer.refilledAt, now);
        if ((peer.tokens -= 1) < 0) {
            ++stats.droppedPeers;
            return Drop(p, "flooding");
        }
        std::optional<LobbyMessage> m = DecodeLobby(data, size);
        // The lobby's own messages have no business coming in either.
        if (!m || std::holds_alternative<LobbyAck>(*m) || std::holds_alternative<LobbyList>(*m)) {
            ++stats.droppedPeers;
            return Drop(p, "garbage");
        }
        // Set only after decoding has succeeded, so just well-formed messages keep a connection
        // from being forgotten.
        peer.heardAt = now;
        if (auto* r = std::get_if<LobbyRegister>(&*m)) {
            // The limits apply to new games only; a listed game can still update its counts when
            // the list is full. A refused host stays connected and may ask again.
            if (!peer.listed && (ListedCount() >= settings.maxGames ||
                                 ListedFrom(HostOrder(p->address)) >= settings.maxGamesPerAddress)) {
                ++stats.refusedGames;
                return Send(p, LobbyAck{false}, stats);
            }
            // The address comes from the connection, not from the message, so a host cannot list a
            // game under another address.
            peer.game = {HostOrder(p->address), r->gamePort, r->players, r->maxPlayers, r->hostName};
            // An update keeps its order, so the game holds its place in the list; registering
            // again after an Unregister puts it at the end.
            if (!peer.listed) {
                peer.listed = true;
                peer.order = nextOrder++;
                Say("listed " + Where(peer.game) + " " + std::to_string(peer.game.players) + "/" +
                    std::to_string(peer.game.maxPlayers) + " " + peer.game.hostName);
            }
            return Send(p, LobbyAck{true}, stats);
        }
        if (std::holds_alternative<LobbyUnregister>(*m)) {
            Unlist(peer, "closed");
            return Send(p, LobbyAck{false}, stats);
        }
        if (std::holds_alternative<LobbyHeartbeat>(*m)) return Send(p, LobbyAck{peer.listed}, stats);
        // A list request: every page of the reply at once, in order, to a
        // connection that reads what it gets.
        if (enet_list_size(&p->outgoingCommands) + enet_list_size(&p->sentReliableCommands) >
            settings.maxUnreadReplies) {
            ++stats.droppedPeers;
            return Drop(p, "not reading");
        }
        std::vector<LobbyListEntry> games;
        for (const Peer* g : Listed()) games.push_back(g->game);
        for (const LobbyList& page : PageLobbyList(games)) Send(p, page, stats);
    }

    LobbySettings settings;
    ENetHost* host = nullptr;
    std::unordered_map<ENetPeer*, Peer> peers;
    std::function<void(const std::string&)>* log = nullptr;
    std::uint64_t nextOrder = 0;
    double now = 0;
};

// Impl points at the server's own callback, so one set after construction is used from the next
// line on; the server must therefore stay where it is in memory.
LobbyServer::LobbyServer(LobbySettings s) : impl_(std::make_unique<Impl>(std::move(s))) { impl_->log = &log; }
LobbyServer::~LobbyServer() = default;

bool LobbyServer::Listen() {
    // Calling this again while listening reports true and leaves the open host alone.
    if (!UseEnet() || impl_->host) return impl_->host != nullptr;
    ENetAddress address{};
    address.host = ENET_HOST_ANY;
    address.port = impl_->settings.port;
    if (!impl_->settings.bindAddress.empty() &&
        enet_address_set_host_ip(&address, impl_->settings.bindAddress.c_str()) != 0)
        return false;
    // enet_host_create refuses more peers than the protocol can number, so a larger setting is cut
    // down instead of failing.
    const auto connections =
        std::clamp<std::size_t>(impl_->settings.maxConnections, 1, ENET_PROTOCOL_MAXIMUM_PEER_ID);
    impl_->host = enet_host_create(&address, connections, 1, 0, 0);
    if (!impl_->host) return false;
    impl_->host->maximumPacketSize = kMaxPacketBytes;
    impl_->host->maximumWaitingData = kMaxWaitingBytes;
    // ENet turns away a connection once its address already has this many, so 0 would shut
    // everybody out.
    impl_->host->duplicatePeers = std::max<std::size_t>(1, impl_->settings.maxConnectionsPerAddress);
    return true;
}

// Asks the socket rather than the settings, so a configured port of 0 yields the one the system
// picked.
std::uint16_t LobbyServer::port() const {
    if (!impl_->host) return 0;
    ENetAddress a{};
    if (enet_socket_get_address(impl_->host->socket, &a) != 0) return 0;
    return a.port;
}

void LobbyServer::Service(double now) {
    Impl& im = *impl_;
    if (!im.host) return;
    im.now = now;
    ENetEvent e;
    for (int round = 0; round < kMaxServiceRounds; ++round) {
        int r = enet_host_service(im.host, &e, 0);
        if (r == 0) break;
        // A failed read uses up a round but does not end the loop, as good datagrams may be
        // waiting behind it.
        if (r < 0) {
            ++stats_.droppedDatagrams;
            continue;
        }
        switch (e.type) {
            case ENET_EVENT_TYPE_CONNECT: {
                Impl::Peer peer;
                peer.heardAt = peer.refilledAt = now;
                peer.tokens = im.settings.messageBurst;
                // Overwrites whatever the slot held before, so a new connection starts unlisted
                // and with a full bucket.
                im.peers[e.peer] = peer;
                break;
            }
            case ENET_EVENT_TYPE_RECEIVE:
                im.Receive(e.peer, e.packet->data, e.packet->dataLength, stats_);
                // A received packet is ours to free, even when Receive has just dropped its peer;
                // data points into it, so this comes after.
                enet_packet_destroy(e.packet);
                break;
            case ENET_EVENT_TYPE_DISCONNECT: {
                auto it = im.peers.find(e.peer);
                if (it != im.peers.end()) {
                    im.Unlist(it->second, "left");
                    im.peers.erase(it);
                }
                break;
            }
            case ENET_EVENT_TYPE_NONE:
                break;
        }
    }
    // Collected first and dropped afterwards, because Drop erases from the map being walked. This
    // follows the reading, so a message taken in during this call still counts.
    std::vector<ENetPeer*> silent;
    for (auto& [p, peer] : im.peers)
        if (now - peer.heardAt > kForgetAfter) silent.push_back(p);
    for (ENetPeer* p : silent) im.Drop(p, "not heard");
    // Sends the replies queued above now instead of at the next Service call.
    enet_host_flush(im.host);
}

// Sleeps until a datagram arrives, a signal interrupts or the time is up. It reads nothing itself,
// so Service has to follow. A negative time counts as 0, since the unsigned cast would make it a
// very long wait.
void LobbyServer::Wait(int milliseconds) {
    if (!impl_->host) return;
    enet_uint32 condition = ENET_SOCKET_WAIT_RECEIVE | ENET_SOCKET_WAIT_INTERRUPT;
    enet_socket_wait(impl_->host->socket, &condition, static_cast<enet_uint32>(std::max(0, milliseconds)));
}

std::vector<LobbyGame> LobbyServer::games() const {
    std::vector<LobbyGame> out;
    for (const Impl::Peer* p : impl_->Listed())
        out.push_back({Ipv4Text(p->game.ipv4), p->game.port, p->game.hostName, p->game.players, p->game.maxPlayers});
    return out;
}

// Counts connected peers whether or not they list a game.
std::size_t LobbyServer::connections() const { return impl_->peers.size(); }

}  // namespace jv::shooter::net
