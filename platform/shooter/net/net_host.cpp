#include "platform/shooter/net/net_host.h"

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <deque>
#include <unordered_map>

#include "platform/shooter/net/enet_use.h"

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
// What a connection may leave with the transport, undelivered: ENet keeps
// everything behind a gap in a reliable stream, 32 MB of it by default,
// without anyone being charged for it. Two of our largest packets.
constexpr std::size_t kMaxWaitingBytes = 2 * kMaxPacketBytes;
// Reads per Service call, so a storm of refused datagrams cannot hold the tick.
constexpr int kMaxServiceRounds = 512;
// Inputs waiting to be applied, one a tick: a tenth of a second. A client
// further ahead loses its oldest ones rather than playing ever later.
constexpr std::size_t kMaxQueuedInputs = 6;
// Inputs come as fast as they are applied, so a backlog from a hiccup
// would stand for the whole match, a tick of lag per input. Whatever has
// stood over kBacklogSlack for a whole window is skipped.
constexpr int kBacklogWindow = 30;
constexpr std::size_t kBacklogSlack = 1;
// Connections beyond the seats, so a late one hears why it is turned away.
constexpr int kSpareConnections = 2;
// A connection that has not asked to join this many ticks after it came
// is let go, so silent ones cannot hold the seats.
constexpr int kHelloTicks = 5 * 60;
// A player gone silent (its machine off the network) is given up by the
// transport within this many milliseconds instead of its half a minute;
// the transport's own 5 s least stays, so a player's machine that stalls a
// moment (loading the match) is not taken for gone.
constexpr enet_uint32 kSilenceMinimumMs = 5000, kSilenceMaximumMs = 8000;

// Drops the oldest queued input; a press in it still counts, with the next.
void SkipOldest(std::deque<PlayerInput>& queued) {
    const PlayerInput skipped = queued.front();
    queued.pop_front();
    if (queued.empty()) return;
    PlayerInput& next = queued.front();
    next.fire = next.fire || skipped.fire;
    next.jump = next.jump || skipped.jump;
    next.reload = next.reload || skipped.reload;
}

std::uint32_t Code(DisconnectReason r) { return static_cast<std::uint32_t>(r); }
}  // namespace

struct NetHost::Impl {
    struct Peer {
        bool joined = false;   // its hello is accepted: it has a roster entry
        bool leaving = false;  // turned away politely; what it still sends is ignored
        bool ready = false;
        std::string name;
        int character = -1;  // -1 until the match starts
        int networkId = 0;
        std::uint32_t lastSequence = 0;     // the newest input received
        std::uint32_t appliedSequence = 0;  // the newest input applied (the snapshot's ack)
        bool hasInput = false;
        PlayerInput input;  // the one applied last; held while nothing new comes
        std::deque<PlayerInput> queued;
        std::size_t shortestQueue = 0;  // the fewest left queued after a tick, this window
        int windowTicks = 0;
        double tokens = 0;
        double refilledAt = 0;   // on the flood clock
        int ticksSinceRefill = 0;
        int ticksWithoutHello = 0;
    };

    Impl(Match& m, HostSettings s) : match(m), settings(std::move(s)) {
        settings.hostName = CleanName(settings.hostName);
        if (settings.hostName.empty()) settings.hostName = "主机";
        settings.maxPlayers = std::clamp(settings.maxPlayers, 0, static_cast<int>(kMaxRosterEntries) - 1);
        hostReady = !settings.hostPlays;
        RebuildRoster();
    }
    ~Impl() {
        if (!host) return;
        // Tell everyone the game is closing, rather than leave them to time out.
        for (auto& [p, peer] : peers) enet_peer_disconnect_now(p, Code(DisconnectReason::HostLeft));
        enet_host_destroy(host);
    }

    void Send(ENetPeer* p, std::uint8_t channel, const Message& m) { SendBytes(p, channel, Encode(m)); }
    void Broadcast(const Message& m) {
        std::vector<std::uint8_t> bytes = Encode(m);
        for (auto& [p, peer] : peers)
            if (peer.character >= 0) SendBytes(p, kEventChannel, bytes);
    }
    JoinedMessage Named(const Character& c) const {
        return {static_cast<std::uint8_t>(c.id), static_cast<std::int16_t>(c.networkId), c.name};
    }

    void RebuildRoster() {
        roster.clear();
        roster.push_back({hostCharacter, settings.hostName, hostReady, true});
        for (ENetPeer* p : joinOrder) {
            const Peer& peer = peers.at(p);
            roster.push_back({peer.character, peer.name, peer.ready, false});
        }
        rosterDirty = true;
    }
    // The roster goes to each joined player with its own place marked.
    void SendRoster() {
        if (!rosterDirty) return;
        rosterDirty = false;
        RosterMessage m;
        m.entries = roster;
        for (std::size_t i = 0; i < joinOrder.size(); ++i) {
            m.you = static_cast<std::uint8_t>(i + 1);
            Send(joinOrder[i], kEventChannel, m);
        }
    }

    // Cut off on the spot; disconnect_now raises no event of its own.
    void Drop(ENetPeer* p, HostStats& stats) {
        ++stats.droppedPeers;
        enet_peer_disconnect_now(p, Code(DisconnectReason::Refused));
        Forget(p);
    }
    void TurnAway(ENetPeer* p, Peer& peer, DisconnectReason why) {
        peer.leaving = true;
        enet_peer_disconnect(p, Code(why));
    }
    void Forget(ENetPeer* p) {
        auto it = peers.find(p);
        if (it == peers.end()) return;
        const int character = it->second.character;
        const bool joined = it->second.joined;
        peers.erase(it);
        if (joined) {
            joinOrder.erase(std::find(joinOrder.begin(), joinOrder.end(), p));
            RebuildRoster();
        }
        if (character < 0) return;
        match.SetInput(character, PlayerInput{0, 0, 0, match.character(character).yaw, 0});
        Broadcast(LeftMessage{static_cast<std::uint8_t>(character)});
        if (onLeft && *onLeft) (*onLeft)(character);
    }

    void Receive(ENetPeer* p, std::uint8_t channel, const std::uint8_t* data, std::size_t size, HostStats& stats) {
        auto it = peers.find(p);
        if (it == peers.end()) return;
        Peer& peer = it->second;
        if (peer.leaving) return;
        if ((peer.tokens -= 1) < 0) return Drop(p, stats);
        std::optional<Message> m = Decode(data, size);
        if (!m) return Drop(p, stats);
        if (auto* hello = std::get_if<HelloMessage>(&*m)) {
            // One hello, on the event channel.
            if (channel != kEventChannel || peer.joined) return Drop(p, stats);
            if (started) return TurnAway(p, peer, DisconnectReason::Started);
            if (static_cast<int>(joinOrder.size()) >= settings.maxPlayers)
                return TurnAway(p, peer, DisconnectReason::Full);
            peer.joined = true;
            peer.name = hello->name;
            joinOrder.push_back(p);
            RebuildRoster();
            return;
        }
        if (auto* ready = std::get_if<ReadyMessage>(&*m)) {
            if (channel != kEventChannel || !peer.joined) return Drop(p, stats);
            // One sent just before the start crossed it on the way: no fault.
            if (started || peer.ready == ready->ready) return;
            peer.ready = ready->ready;
            RebuildRoster();
            return;
        }
        if (auto* in = std::get_if<InputMessage>(&*m)) {
            if (channel != kStateChannel || peer.character < 0) return Drop(p, stats);
            // Each input is taken once, in order: those already had (sent
            // again in case a datagram was lost) are skipped. An old sequence
            // is no fault of the sender (it may have restarted its count).
            for (const PlayerInput& input : in->inputs) {
                if (peer.lastSequence != 0 && input.sequence <= peer.lastSequence) continue;
                peer.lastSequence = input.sequence;
                peer.queued.push_back(input);
                if (peer.queued.size() > kMaxQueuedInputs) SkipOldest(peer.queued);
            }
            return;
        }
        Drop(p, stats);  // the host's own messages have no business coming in
    }

    double Now() const {
        if (settings.clock) return settings.clock();
        return std::chrono::duration<double>(std::chrono::steady_clock::now().time_since_epoch()).count();
    }
    // Before reading: what each connection may send is what its pace allows
    // since the last read, by the host's ticks or by the clock, whichever is
    // more. The burst bounds what may be saved up, not what came in a gap
    // the host spent elsewhere.
    void Refill() {
        const double now = Now();
        const double perSecond = settings.packetsPerTick / static_cast<double>(Match::kTick);
        for (auto& [p, peer] : peers) {
            const double byClock = std::max(0.0, now - peer.refilledAt) * perSecond;
            const double byTicks = static_cast<double>(peer.ticksSinceRefill) * settings.packetsPerTick;
            peer.refilledAt = now;
            peer.ticksSinceRefill = 0;
            const double burst = settings.packetBurst;
            peer.tokens = std::min(std::min(peer.tokens, burst) + std::max(byClock, byTicks), burst + byClock);
        }
    }

    Match& match;
    HostSettings settings;
    ENetHost* host = nullptr;
    std::unordered_map<ENetPeer*, Peer> peers;
    std::vector<ENetPeer*> joinOrder;  // roster entries 1.. in the order they joined
    std::vector<RosterEntry> roster;
    bool rosterDirty = false;
    bool hostReady = false;
    bool started = false;
    int hostCharacter = -1;
    std::function<void(int)>* onLeft = nullptr;
    int nextNetworkId = 1;  // 0 is the host's own player
    std::size_t announced = 0;
    bool endSent = false;
    // The transport's own counts, which wrap.
    enet_uint32 countedSent = 0, countedSentPackets = 0, countedReceivedPackets = 0;

    void Flush(HostStats& stats) {
        enet_host_flush(host);
        stats.sentBytes += host->totalSentData - countedSent;
        countedSent = host->totalSentData;
        stats.sentDatagrams += host->totalSentPackets - countedSentPackets;
        countedSentPackets = host->totalSentPackets;
        stats.receivedDatagrams += host->totalReceivedPackets - countedReceivedPackets;
        countedReceivedPackets = host->totalReceivedPackets;
    }
};

NetHost::NetHost(Match& match, HostSettings settings) : impl_(std::make_unique<Impl>(match, std::move(settings))) {
    impl_->onLeft = &onLeft;
}
NetHost::~NetHost() = default;

bool NetHost::Listen() {
    if (!UseEnet() || impl_->host) return impl_->host != nullptr;
    ENetAddress address{};
    address.host = ENET_HOST_ANY;
    address.port = impl_->settings.port;
    if (!impl_->settings.bindAddress.empty() &&
        enet_address_set_host_ip(&address, impl_->settings.bindAddress.c_str()) != 0)
        return false;
    const auto connections =
        static_cast<std::size_t>(std::clamp(impl_->settings.maxPlayers + kSpareConnections, 1, 63));
    impl_->host = enet_host_create(&address, connections, kChannels, 0, 0);
    if (!impl_->host) return false;
    impl_->host->maximumPacketSize = kMaxPacketBytes;
    impl_->host->maximumWaitingData = kMaxWaitingBytes;
    return true;
}

std::uint16_t NetHost::port() const {
    if (!impl_->host) return 0;
    ENetAddress a{};
    if (enet_socket_get_address(impl_->host->socket, &a) != 0) return 0;
    return a.port;
}

int NetHost::playerCount() const { return static_cast<int>(impl_->joinOrder.size()); }

const std::vector<RosterEntry>& NetHost::roster() const { return impl_->roster; }

void NetHost::SetHostReady(bool ready) {
    Impl& im = *impl_;
    if (im.started || im.hostReady == ready) return;
    im.hostReady = ready;
    im.RebuildRoster();
    if (im.host) {
        im.SendRoster();
        im.Flush(stats_);
    }
}

bool NetHost::AllReady() const {
    return std::all_of(impl_->roster.begin(), impl_->roster.end(), [](const RosterEntry& e) { return e.ready; });
}

bool NetHost::started() const { return impl_->started; }
int NetHost::hostCharacterId() const { return impl_->hostCharacter; }

bool NetHost::Start() {
    Impl& im = *impl_;
    if (!im.host || im.started || !AllReady()) return false;
    Match& m = im.match;
    const std::size_t players = im.joinOrder.size() + (im.settings.hostPlays ? 1 : 0);
    if (m.characters().size() + players > kMaxSnapshotCharacters) return false;
    im.started = true;
    if (im.settings.hostPlays) im.hostCharacter = m.AddCharacter(im.settings.hostName, 0, im.settings.health);
    for (ENetPeer* p : im.joinOrder) {
        Impl::Peer& peer = im.peers.at(p);
        peer.networkId = im.nextNetworkId++;
        peer.character = m.AddCharacter(peer.name, peer.networkId, im.settings.health);
        im.Send(p, kEventChannel, WelcomeMessage{static_cast<std::uint8_t>(peer.character), static_cast<std::uint8_t>(peer.networkId)});
    }
    im.RebuildRoster();
    im.SendRoster();
    // Everyone in the match is named before the first snapshot can arrive.
    for (; im.announced < m.characters().size(); ++im.announced) im.Broadcast(im.Named(m.characters()[im.announced]));
    im.Broadcast(StartMessage{});
    im.Flush(stats_);
    return true;
}

AnnounceMessage NetHost::Announcement() const {
    const Impl& im = *impl_;
    AnnounceMessage a;
    a.gamePort = port();
    const int seats = std::min(im.settings.maxPlayers + 1, static_cast<int>(kMaxSnapshotCharacters));
    a.maxPlayers = static_cast<std::uint8_t>(seats);
    a.players = static_cast<std::uint8_t>(std::min(static_cast<int>(im.roster.size()), seats));
    a.hostName = im.settings.hostName;
    return a;
}

void NetHost::Service() {
    Impl& im = *impl_;
    if (!im.host) return;
    ENetEvent e;
    // One read of the socket, then what it brought, without asking the
    // socket again for each event; what comes meanwhile waits for the next call.
    bool read = false;
    im.Refill();
    for (int round = 0; round < kMaxServiceRounds; ++round) {
        int r = read ? enet_host_check_events(im.host, &e) : enet_host_service(im.host, &e, 0);
        if (r == 0) break;
        if (r < 0) {
            // A datagram the transport refused (ENet reports one over its
            // buffer this way): drop it and keep serving.
            ++stats_.droppedDatagrams;
            continue;
        }
        read = true;
        switch (e.type) {
            case ENET_EVENT_TYPE_CONNECT: {
                Impl::Peer peer;
                peer.tokens = im.settings.packetBurst;
                peer.refilledAt = im.Now();
                im.peers[e.peer] = std::move(peer);
                NoThrottle(e.peer);
                enet_peer_timeout(e.peer, 0, kSilenceMinimumMs, kSilenceMaximumMs);
                break;
            }
            case ENET_EVENT_TYPE_RECEIVE:
                im.Receive(e.peer, e.channelID, e.packet->data, e.packet->dataLength, stats_);
                enet_packet_destroy(e.packet);
                break;
            case ENET_EVENT_TYPE_DISCONNECT:
                im.Forget(e.peer);
                break;
            case ENET_EVENT_TYPE_NONE:
                break;
        }
    }
    im.SendRoster();
    im.Flush(stats_);
}

void NetHost::Tick() {
    Impl& im = *impl_;
    if (!im.host) return;
    std::vector<ENetPeer*> silent;
    for (auto& [p, peer] : im.peers) {
        ++peer.ticksSinceRefill;
        if (!peer.joined && !peer.leaving && ++peer.ticksWithoutHello > kHelloTicks) silent.push_back(p);
    }
    // Let go at once: a polite goodbye would hold the seat until it is
    // acknowledged, and one that never spoke is not likely to answer.
    for (ENetPeer* p : silent) {
        enet_peer_disconnect_now(p, Code(DisconnectReason::Refused));
        im.Forget(p);
    }
    im.SendRoster();
    if (!im.started) return im.Flush(stats_);
    Match& m = im.match;
    // Characters the owner added since the last tick (bots).
    for (; im.announced < m.characters().size(); ++im.announced) im.Broadcast(im.Named(m.characters()[im.announced]));
    for (auto& [p, peer] : im.peers) {
        if (peer.character < 0) continue;
        if (!peer.queued.empty()) {
            peer.input = peer.queued.front();
            peer.queued.pop_front();
            peer.appliedSequence = peer.input.sequence;
            peer.hasInput = true;
        }
        if (peer.hasInput) m.SetInput(peer.character, peer.input);
        const std::size_t left = peer.queued.size();
        peer.shortestQueue = peer.windowTicks == 0 ? left : std::min(peer.shortestQueue, left);
        if (++peer.windowTicks < kBacklogWindow) continue;
        peer.windowTicks = 0;
        for (std::size_t n = peer.shortestQueue; n > kBacklogSlack; --n) SkipOldest(peer.queued);
    }
    std::vector<KillMessage> kills;
    auto outer = m.onKill;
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
        for (const Character& c : m.characters())
            if (c.alive && c.rank == 1) {
                end.winnerId = static_cast<std::uint8_t>(c.id);
                end.winnerName = c.name;
            }
        im.Broadcast(end);
    }
    if (m.tick() % std::max(1, im.settings.snapshotInterval) == 0) {
        SnapshotMessage snap;
        snap.tick = static_cast<std::uint32_t>(m.tick());
        for (const Character& c : m.characters()) {
            if (snap.characters.size() == kMaxSnapshotCharacters) break;
            snap.characters.push_back(StateOf(c));
            snap.aliveCount = static_cast<std::uint8_t>(snap.aliveCount + (c.alive ? 1 : 0));
        }
        for (const Pickup& p : m.pickups()) snap.pickupsTaken.push_back(p.taken);
        // Encoded once; each receiver's own fields are written in before it goes.
        std::vector<std::uint8_t> bytes = Encode(snap);
        stats_.lastSnapshotBytes = bytes.size();
        stats_.largestSnapshotBytes = std::max(stats_.largestSnapshotBytes, bytes.size());
        for (auto& [p, peer] : im.peers) {
            if (peer.character < 0) continue;
            StampReceiver(bytes, peer.appliedSequence, m.character(peer.character).velocity.y);
            SendBytes(p, kStateChannel, bytes);
        }
    }
    im.Flush(stats_);
}

}  // namespace jv::shooter::net
