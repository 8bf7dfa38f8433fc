/*
 * Runs the match for remote players over ENet. Service takes in connections and packets and stores
 * just the newest input of each player; Tick puts those inputs on the characters, steps the match
 * once and sends out what changed. The two share the peer table, which ties a connection to its
 * character, its last input and its packet allowance. Listen must have succeeded first, or both
 * return without doing anything, and Service belongs before Tick so that fresh inputs count in
 * that step.
 */
#include "platform/shooter/net/net_host.h"

#include <algorithm>
#include <cstdlib>
#include <unordered_map>

#include "platform/shooter/net/enet_use.h"
#include "platform/shooter/net/net_message.h"

namespace jv::shooter::net {

// The static is set on the first call and keeps its result, so a failed start is not tried again.
// The shutdown is registered only when the start worked.
bool UseEnet() {
    static const bool ok = [] {
        if (enet_initialize() != 0) return false;
        std::atexit(enet_deinitialize);
        return true;
    }();
    return ok;
}

namespace {
// ENet hands a datagram to us whole only up to its receive buffer; a packet
// reassembled from fragments is bounded here instead of at its 32 MB default.
constexpr std::size_t kMaxPacketBytes = 4096;
// Reads per Service call, so a storm of refused datagrams cannot hold the tick.
constexpr int kMaxServiceRounds = 512;
}  // namespace

struct NetHost::Impl {
    struct Peer {
        int character = -1;  // -1 until its hello is accepted
        int networkId = 0;
        std::uint32_t lastSequence = 0;
        bool hasInput = false;
        PlayerInput input;
        // Packets it may still send: each one received takes a token, each Tick gives some back.
        int tokens = 0;
    };

    Impl(Match& m, HostSettings s) : match(m), settings(std::move(s)) {}
    ~Impl() {
        if (host) enet_host_destroy(host);
    }

    void Send(ENetPeer* p, std::uint8_t channel, const Message& m) { SendBytes(p, channel, Encode(m)); }
    // Encodes once for all and skips connections whose hello has not been accepted.
    void Broadcast(const Message& m) {
        std::vector<std::uint8_t> bytes = Encode(m);
        for (auto& [p, peer] : peers)
            if (peer.character >= 0) SendBytes(p, kEventChannel, bytes);
    }
    // Network ids given to connections start at 1, so the host's own player (0) and bots (-1) are
    // not marked remote.
    JoinedMessage Roster(const Character& c) const {
        return {static_cast<std::uint8_t>(c.id), c.networkId > 0, c.name};
    }

    // Cut off on the spot; disconnect_now raises no event of its own.
    void Drop(ENetPeer* p, HostStats& stats) {
        ++stats.droppedPeers;
        enet_peer_disconnect_now(p, 0);
        Forget(p);
    }
    // Serves both a drop and a disconnect event; a peer no longer in the table is ignored.
    void Forget(ENetPeer* p) {
        auto it = peers.find(p);
        if (it == peers.end()) return;
        int character = it->second.character;
        // Erased before the broadcast, so the leave message is not sent to the connection that
        // just went.
        peers.erase(it);
        if (character < 0) return;
        // Keeps the last yaw and clears the rest, so the character stops without swinging round.
        // It stays in the match, because ids are indexes into its list.
        match.SetInput(character, PlayerInput{0, 0, 0, match.character(character).yaw, 0});
        Broadcast(LeftMessage{static_cast<std::uint8_t>(character)});
        if (onLeft && *onLeft) (*onLeft)(character);
    }

    void Receive(ENetPeer* p, std::uint8_t channel, const std::uint8_t* data, std::size_t size, HostStats& stats) {
        auto it = peers.find(p);
        if (it == peers.end()) return;
        Peer& peer = it->second;
        // Paid before decoding, so garbage costs a token too. With a burst of 90, the 91st packet
        // between two ticks cuts the connection. Drop erases the entry that peer refers to, so
        // nothing may touch it afterwards.
        if (--peer.tokens < 0) return Drop(p, stats);
        std::optional<Message> m = Decode(data, size);
        if (!m) return Drop(p, stats);
        if (auto* hello = std::get_if<HelloMessage>(&*m)) {
            // One hello, on the event channel, while the lobby is still open.
            if (channel != kEventChannel || peer.character >= 0 || match.tick() > 0 ||
                static_cast<int>(match.characters().size()) >= static_cast<int>(kMaxSnapshotCharacters))
                return Drop(p, stats);
            peer.networkId = nextNetworkId++;
            peer.character = match.AddCharacter(hello->name, peer.networkId, settings.health);
            Send(p, kEventChannel, WelcomeMessage{static_cast<std::uint8_t>(peer.character)});
            // Sends only those already broadcast. The newcomer and anyone else still unannounced
            // follow in the next Tick, so each character reaches a player once.
            for (std::size_t i = 0; i < announced; ++i) Send(p, kEventChannel, Roster(match.characters()[i]));
            return;
        }
        if (auto* in = std::get_if<InputMessage>(&*m)) {
            if (channel != kStateChannel || peer.character < 0) return Drop(p, stats);
            // Sequenced delivery already drops stale ones; an old sequence is
            // no fault of the sender (it may have restarted its count).
            if (peer.hasInput && in->input.sequence <= peer.lastSequence) return;
            // Overwrites the one before: if inputs 7 and 8 arrive between two ticks, only 8 is
            // played, and 8 is what the snapshot acknowledges.
            peer.input = in->input;
            peer.lastSequence = in->input.sequence;
            peer.hasInput = true;
            return;
        }
        Drop(p, stats);  // the host's own messages have no business coming in
    }

    // Held by reference, so the match must outlive the host.
    Match& match;
    HostSettings settings;
    ENetHost* host = nullptr;
    std::unordered_map<ENetPeer*, Peer> peers;
    // Points at the NetHost's own member, so the owner may set or change the callback after
    // construction.
    std::function<void(int)>* onLeft = nullptr;
    int nextNetworkId = 1;  // 0 is the host's own player
    // How many characters, from the front of the match's list, have been broadcast to the players.
    std::size_t announced = 0;
    bool endSent = false;
};

NetHost::NetHost(Match& match, HostSettings settings) : impl_(std::make_unique<Impl>(match, std::move(settings))) {
    impl_->onLeft = &onLeft;
}
NetHost::~NetHost() = default;

// Calling it again while listening changes nothing and returns true.
bool NetHost::Listen() {
    if (!UseEnet() || impl_->host) return impl_->host != nullptr;
    ENetAddress address{};
    address.host = ENET_HOST_ANY;
    address.port = impl_->settings.port;
    if (!impl_->settings.bindAddress.empty() &&
        enet_address_set_host_ip(&address, impl_->settings.bindAddress.c_str()) != 0)
        return false;
    // Also the number of peers ENet will accept at once: 0 becomes 1 and 100 becomes 63.
    const auto players = static_cast<std::size_t>(std::clamp(impl_->settings.maxPlayers, 1, 63));
    impl_->host = enet_host_create(&address, players, kChannels, 0, 0);
    if (!impl_->host) return false;
    impl_->host->maximumPacketSize = kMaxPacketBytes;
    return true;
}

std::uint16_t NetHost::port() const {
    if (!impl_->host) return 0;
    ENetAddress a{};
    if (enet_socket_get_address(impl_->host->socket, &a) != 0) return 0;
    return a.port;
}

// Connections still without an accepted hello are not counted.
int NetHost::playerCount() const {
    int n = 0;
    for (auto& [p, peer] : impl_->peers) n += peer.character >= 0 ? 1 : 0;
    return n;
}

void NetHost::Service() {
    Impl& im = *impl_;
    if (!im.host) return;
    ENetEvent e;
    for (int round = 0; round < kMaxServiceRounds; ++round) {
        int r = enet_host_service(im.host, &e, 0);
        if (r == 0) break;
        if (r < 0) {
            // A datagram the transport refused (ENet reports one over its
            // buffer this way): drop it and keep serving.
            ++stats_.droppedDatagrams;
            continue;
        }
        switch (e.type) {
            case ENET_EVENT_TYPE_CONNECT:
                // Starts with a full allowance but no character; the hello brings that.
                im.peers[e.peer] = Impl::Peer{-1, 0, 0, false, {}, im.settings.packetBurst};
                break;
            case ENET_EVENT_TYPE_RECEIVE:
                im.Receive(e.peer, e.channelID, e.packet->data, e.packet->dataLength, stats_);
                // The packet is still ours even when Receive has dropped its sender.
                enet_packet_destroy(e.packet);
                break;
            case ENET_EVENT_TYPE_DISCONNECT:
                im.Forget(e.peer);
                break;
            case ENET_EVENT_TYPE_NONE:
                break;
        }
    }
}

// The order matters: new characters are announced before a kill or snapshot can mention them,
// inputs go in before the step, and results are read after it.
void NetHost::Tick() {
    Impl& im = *impl_;
    if (!im.host) return;
    Match& m = im.match;
    // Characters the owner added since the last tick (bots, its own player).
    for (; im.announced < m.characters().size(); ++im.announced) im.Broadcast(im.Roster(m.characters()[im.announced]));
    for (auto& [p, peer] : im.peers) {
        // With 3 per tick and a cap of 90, an empty allowance is full again after 30 ticks.
        peer.tokens = std::min(peer.tokens + im.settings.packetsPerTick, im.settings.packetBurst);
        // The input stays stored, so when a packet is lost or late the player's last one is played
        // again.
        if (peer.character >= 0 && peer.hasInput) m.SetInput(peer.character, peer.input);
    }
    std::vector<KillMessage> kills;
    auto outer = m.onKill;
    // Wraps the owner's callback for this one step to collect the kills. It captures local
    // variables, so the old callback must be back in place before Tick returns.
    m.onKill = [&](const KillMessage& k) {
        kills.push_back(k);
        if (outer) outer(k);
    };
    m.Step();
    m.onKill = outer;
    for (const KillMessage& k : kills)
        im.Broadcast(KillEvent{static_cast<std::int16_t>(k.killerId), static_cast<std::uint16_t>(k.killerScore),
                               k.victimName});
    if (m.over() && !im.endSent) {
        im.endSent = true;
        EndMessage end;
        // If nobody is alive with rank 1, the name stays empty, which the client reads as no
        // winner.
        for (const Character& c : m.characters())
            if (c.alive && c.rank == 1) {
                end.winnerId = static_cast<std::uint8_t>(c.id);
                end.winnerName = c.name;
            }
        im.Broadcast(end);
    }
    // Uses the tick after the step: an interval of 3 sends at 3, 6, 9. The max keeps an interval
    // of 0 from dividing by zero.
    if (m.tick() % std::max(1, im.settings.snapshotInterval) == 0) {
        SnapshotMessage snap;
        snap.tick = static_cast<std::uint32_t>(m.tick());
        for (const Character& c : m.characters()) {
            if (snap.characters.size() == kMaxSnapshotCharacters) break;
            snap.characters.push_back(StateOf(c));
            snap.aliveCount = static_cast<std::uint8_t>(snap.aliveCount + (c.alive ? 1 : 0));
        }
        for (auto& [p, peer] : im.peers) {
            if (peer.character < 0) continue;
            // Only this field differs between players, yet it means encoding the snapshot again
            // for each. It is 0 until an input has arrived.
            snap.ackSequence = peer.lastSequence;
            std::vector<std::uint8_t> bytes = Encode(snap);
            stats_.lastSnapshotBytes = bytes.size();
            stats_.largestSnapshotBytes = std::max(stats_.largestSnapshotBytes, bytes.size());
            SendBytes(p, kStateChannel, bytes);
        }
    }
    // Sends the queued packets now instead of leaving them for the next Service.
    enet_host_flush(im.host);
}

}  // namespace jv::shooter::net
