#include "platform/shooter/net/net_client.h"

#include <algorithm>
#include <cmath>

#include "platform/shooter/net/enet_use.h"

namespace jv::shooter::net {

namespace {
constexpr int kMaxServiceRounds = 512;
constexpr std::size_t kMaxPacketBytes = 4096;
// A host gone silent (its machine off the network) is given up by the
// transport within this many milliseconds instead of its half a minute;
// the transport's own 5 s least stays, so a host that stalls a moment
// (loading the match) is not taken for gone.
constexpr enet_uint32 kSilenceMinimumMs = 5000, kSilenceMaximumMs = 8000;

std::string ReasonText(std::uint32_t code) {
    switch (static_cast<DisconnectReason>(code)) {
        case DisconnectReason::HostLeft:
            return "主机已离开";
        case DisconnectReason::Full:
            return "游戏人数已满";
        case DisconnectReason::Started:
            return "比赛已经开始";
        case DisconnectReason::Refused:
            return "主机拒绝了连接";
        case DisconnectReason::None:
            break;
    }
    return "与主机的连接中断";
}
}  // namespace

struct NetClient::Impl {
    ~Impl() {
        if (host) enet_host_destroy(host);
    }
    ENetHost* host = nullptr;
    ENetPeer* peer = nullptr;
    Arena arena = Arena::Standard();
    const ArenaQueries* queries = &arena;
};

NetClient::NetClient() : impl_(std::make_unique<Impl>()) {}
NetClient::~NetClient() = default;

bool NetClient::Connect(const std::string& address, std::uint16_t port, const std::string& name) {
    if (!UseEnet() || impl_->host) return false;
    name_ = CleanName(name);
    if (name_.empty()) return false;
    ENetAddress a{};
    if (enet_address_set_host(&a, address.c_str()) != 0) return false;
    a.port = port;
    impl_->host = enet_host_create(nullptr, 1, kChannels, 0, 0);
    if (!impl_->host) return false;
    impl_->host->maximumPacketSize = kMaxPacketBytes;
    impl_->peer = enet_host_connect(impl_->host, &a, kChannels, 0);
    if (!impl_->peer) return false;
    enet_peer_timeout(impl_->peer, 0, kSilenceMinimumMs, kSilenceMaximumMs);
    connectAt_ = -1;  // the first Service starts the count on the caller's clock
    enet_host_flush(impl_->host);
    return true;
}

// An immediate disconnect raises no event, so the peer and the flag are reset by hand.
void NetClient::Disconnect() {
    if (!impl_->peer) return;
    enet_peer_disconnect_now(impl_->peer, 0);
    enet_host_flush(impl_->host);
    impl_->peer = nullptr;
    connected_ = false;
}

void NetClient::Lose(const std::string& reason) {
    if (impl_->peer) {
        enet_peer_disconnect_now(impl_->peer, 0);
        impl_->peer = nullptr;
    }
    connected_ = false;
    lost_ = true;
    lostReason_ = reason;
}

// Grows the list to reach the id: 5 on an empty list makes six entries, the unnamed ones with
// known false. Growth moves the entries, so a reference must not be kept across calls.
SeenCharacter& NetClient::At(int id) {
    if (static_cast<std::size_t>(id) >= characters_.size()) characters_.resize(static_cast<std::size_t>(id) + 1);
    return characters_[static_cast<std::size_t>(id)];
}

void NetClient::Handle(const Message& m) {
    if (auto* w = std::get_if<WelcomeMessage>(&m)) {
        characterId_ = w->characterId;
        networkId_ = w->networkId;
    } else if (auto* r = std::get_if<RosterMessage>(&m)) {
        const bool first = !joined();
        roster_ = r->entries;
        rosterIndex_ = r->you;
        if (first && wantReady_) SetReady(true);  // asked for before we were in
    } else if (std::holds_alternative<StartMessage>(m)) {
        started_ = true;
    } else if (auto* s = std::get_if<SnapshotMessage>(&m)) {
        if (s->tick <= snapshotTick_) return;  // an older one overtaken on the way
        snapshotTick_ = s->tick;
        ackSequence_ = s->ackSequence;
        aliveCount_ = s->aliveCount;
        pickupsTaken_ = s->pickupsTaken;
        for (const CharacterState& c : s->characters) At(c.id).state = c;
        if (history_.size() == kKeptSnapshots) history_.erase(history_.begin());
        history_.push_back(*s);
        while (!pending_.empty() && pending_.front().sequence <= ackSequence_) pending_.pop_front();
    } else if (auto* j = std::get_if<JoinedMessage>(&m)) {
        SeenCharacter& c = At(j->characterId);
        c.known = true;
        c.remote = j->networkId >= 0;
        c.networkId = j->networkId;
        c.name = j->name;
        c.state.id = j->characterId;
    } else if (auto* l = std::get_if<LeftMessage>(&m)) {
        At(l->characterId).left = true;
    } else if (auto* k = std::get_if<KillEvent>(&m)) {
        kills_.push_back(*k);
    } else if (auto* e = std::get_if<EndMessage>(&m)) {
        over_ = true;
        winnerId_ = e->winnerName.empty() ? -1 : e->winnerId;
        winnerName_ = e->winnerName;
    }
}

namespace {
const CharacterState* Find(const SnapshotMessage& s, int id) {
    for (const CharacterState& c : s.characters)
        if (c.id == id) return &c;
    return nullptr;
}

// What only the host may say; a client's own kinds coming back mean the
// other end is no host of ours.
bool FromHost(const Message& m) {
    return !std::holds_alternative<HelloMessage>(m) && !std::holds_alternative<InputMessage>(m) &&
           !std::holds_alternative<ReadyMessage>(m) && !std::holds_alternative<AnnounceMessage>(m);
}
}  // namespace

bool NetClient::Interpolated(int id, double tick, CharacterState& out) const {
    const CharacterState* a = nullptr;
    const CharacterState* b = nullptr;
    double ta = 0, tb = 0;
    for (const SnapshotMessage& s : history_) {
        const CharacterState* c = Find(s, id);
        if (!c) continue;
        // The second test takes the first state found even when it is later than the wanted tick,
        // so a moment before the history shows the oldest one.
        if (s.tick <= tick || !a) {
            a = c;
            ta = s.tick;
        }
        if (s.tick >= tick) {
            b = c;
            tb = s.tick;
            break;
        }
    }
    if (!a) return false;
    out = *a;
    // Covers a moment past the newest snapshot, before the oldest or exactly on one, and keeps the
    // division below from dividing by zero.
    if (!b || tb <= ta || tick <= ta) return true;
    // With snapshots at 10 and 12, tick 11 gives 0.5.
    const float t = static_cast<float>((tick - ta) / (tb - ta));
    out.feet = a->feet + (b->feet - a->feet) * t;
    // From 350 to 10: 10 - 350 + 540 is 200, less 180 is a turn of +20, not -340.
    float turn = std::fmod(b->yaw - a->yaw + 540.0f, 360.0f) - 180.0f;  // the short way round
    out.yaw = std::fmod(a->yaw + turn * t + 360.0f, 360.0f);
    out.pitch = a->pitch + (b->pitch - a->pitch) * t;
    return true;
}

void NetClient::UseQueries(const ArenaQueries* queries) { impl_->queries = queries ? queries : &impl_->arena; }

bool NetClient::Predicted(CharacterState& out) const {
    if (history_.empty() || characterId_ < 0) return false;
    const CharacterState* own = Find(history_.back(), characterId_);
    if (!own) return false;
    out = *own;
    if (!own->alive || own->dying) return true;  // the host moves nobody who is down
    Character c;
    c.feet = own->feet;
    c.yaw = own->yaw;
    c.pitch = own->pitch;
    c.grounded = own->grounded;
    c.crouched = own->crouched;
    c.velocity.y = history_.back().fallSpeed;
    for (const PlayerInput& in : pending_) {
        c.input = in;
        MoveCharacter(c, *impl_->queries);
    }
    out.feet = c.feet;
    out.yaw = c.yaw;
    out.pitch = c.pitch;
    out.grounded = c.grounded;
    out.crouched = c.crouched;
    return true;
}

void NetClient::AdvanceView(double elapsed) {
    if (snapshotTick_ == 0) return;
    const double mark = snapshotTick_ - kInterpolationTicks;
    if (!viewSet_ || std::fabs(viewTick_ - mark) > kInterpolationTicks) {
        viewTick_ = mark;
        viewSet_ = true;
        return;
    }
    // A frame's worth on, a little of the way back to the mark (the two
    // clocks never run quite alike), never past what the host has said.
    constexpr double kPull = 0.1, kLongestFrame = 0.25;
    viewTick_ += std::clamp(elapsed, 0.0, kLongestFrame) / Match::kTick;
    viewTick_ += (mark - viewTick_) * kPull;
    viewTick_ = std::min(viewTick_, static_cast<double>(snapshotTick_));
}

void NetClient::Service(double now) {
    const double elapsed = now - clock_;
    clock_ = now;
    if (!impl_->host || !impl_->peer) return;
    if (connectAt_ < 0) connectAt_ = now;
    ENetEvent e;
    for (int round = 0; round < kMaxServiceRounds && impl_->peer; ++round) {
        int r = enet_host_service(impl_->host, &e, 0);
        if (r == 0) break;
        if (r < 0) continue;  // a refused datagram
        switch (e.type) {
            case ENET_EVENT_TYPE_CONNECT:
                connected_ = true;
                NoThrottle(impl_->peer);
                SendBytes(impl_->peer, kEventChannel, Encode(HelloMessage{kProtocolVersion, name_}));
                break;
            case ENET_EVENT_TYPE_RECEIVE: {
                std::optional<Message> m = Decode(e.packet->data, e.packet->dataLength);
                enet_packet_destroy(e.packet);
                // A host that speaks garbage or our own part is not one to trust.
                if (!m || !FromHost(*m)) return Lose("主机发来了无法识别的数据");
                Handle(*m);
                break;
            }
            case ENET_EVENT_TYPE_DISCONNECT:
                // The transport forgets the peer itself.
                impl_->peer = nullptr;
                return Lose(ReasonText(e.data));
            case ENET_EVENT_TYPE_NONE:
                break;
        }
    }
    if (!joined() && now - connectAt_ >= kJoinTimeout) return Lose("连接超时");
    AdvanceView(elapsed);
    enet_host_flush(impl_->host);
}

void NetClient::SetReady(bool ready) {
    wantReady_ = ready;
    // Only a change travels: a menu may well say so every frame.
    if (!impl_->peer || !joined() || started_ || sentReady_ == ready) return;
    sentReady_ = ready;
    SendBytes(impl_->peer, kEventChannel, Encode(ReadyMessage{ready}));
    enet_host_flush(impl_->host);
}

void NetClient::SendInput(PlayerInput input) {
    // Nothing before the first snapshot: the match has not started, and the
    // host counts a lobby full of inputs as a flood.
    if (!impl_->peer || !connected_ || characterId_ < 0 || snapshotTick_ == 0) return;
    input.sequence = ++sequence_;
    // Replayed as the host will read it, rounding and all.
    const std::vector<std::uint8_t> one = Encode(InputMessage{{input}});
    if (std::optional<Message> read = Decode(one.data(), one.size())) {
        if (pending_.size() == kMaxPending) pending_.pop_front();
        pending_.push_back(std::get<InputMessage>(*read).inputs.front());
    }
    if (sequence_ % kInputSendInterval != 0) return;
    // The newest few not yet applied, so one lost datagram loses nothing.
    InputMessage m;
    const std::size_t n = std::min(pending_.size(), kMaxInputsPerMessage);
    m.inputs.assign(pending_.end() - static_cast<std::ptrdiff_t>(n), pending_.end());
    SendBytes(impl_->peer, kStateChannel, Encode(m));
    enet_host_flush(impl_->host);
}

}  // namespace jv::shooter::net
