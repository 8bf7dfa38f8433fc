/*
 * Lets hosts announce their games by UDP datagram and players collect them into a list. LanBeacon
 * paces a LanAnnouncer, which encodes and sends; LanFinder binds the discovery port, and its Poll
 * decodes what arrived, updates the list and drops silent games. A null socket means closed
 * throughout, and opening or starting again first closes the old socket. Times come from the
 * caller, so each object needs one consistent clock.
 */
#include "platform/shooter/net/lan_discovery.h"

#include <algorithm>
#include <array>

#include "platform/shooter/net/enet_use.h"

namespace jv::shooter::net {

namespace {
// Datagrams read per poll, so a storm on the port cannot hold a frame.
constexpr int kMaxReads = 64;

ENetSocket OpenSocket() {
    ENetSocket s = enet_socket_create(ENET_SOCKET_TYPE_DATAGRAM);
    if (s == ENET_SOCKET_NULL) return s;
    // Without this a receive on an empty socket would wait for a datagram and stall the frame that
    // called Poll.
    enet_socket_set_option(s, ENET_SOCKOPT_NONBLOCK, 1);
    return s;
}
}  // namespace

struct LanAnnouncer::Impl {
    ~Impl() {
        if (socket != ENET_SOCKET_NULL) enet_socket_destroy(socket);
    }
    ENetSocket socket = ENET_SOCKET_NULL;
    ENetAddress target{};
};

LanAnnouncer::LanAnnouncer() : impl_(std::make_unique<Impl>()) {}
// Defined here, where Impl is complete, because unique_ptr needs the full type to delete it.
LanAnnouncer::~LanAnnouncer() = default;

bool LanAnnouncer::Open(std::uint16_t discoveryPort, const std::string& target) {
    Close();
    if (!UseEnet() || enet_address_set_host_ip(&impl_->target, target.c_str()) != 0) return false;
    impl_->target.port = discoveryPort;
    impl_->socket = OpenSocket();
    if (impl_->socket == ENET_SOCKET_NULL) return false;
    // Sockets may not send to a broadcast address until this option is set.
    enet_socket_set_option(impl_->socket, ENET_SOCKOPT_BROADCAST, 1);
    return true;
}

bool LanAnnouncer::Announce(const AnnounceMessage& game) {
    if (impl_->socket == ENET_SOCKET_NULL) return false;
    std::vector<std::uint8_t> bytes = Encode(game);
    ENetBuffer buf;
    buf.data = bytes.data();
    buf.dataLength = bytes.size();
    // ENet returns 0 when the send would block and a negative value on error, so true means the
    // datagram was handed over, not that anyone heard it.
    return enet_socket_send(impl_->socket, &impl_->target, &buf, 1) > 0;
}

void LanAnnouncer::Close() {
    if (impl_->socket != ENET_SOCKET_NULL) enet_socket_destroy(impl_->socket);
    impl_->socket = ENET_SOCKET_NULL;
}

bool LanBeacon::Open(std::uint16_t discoveryPort, const std::string& target) {
    Close();
    open_ = announcer_.Open(discoveryPort, target);
    return open_;
}

bool LanBeacon::Update(double now, const AnnounceMessage& game) {
    if (!open_) return false;
    // A clock that went back (a new one) starts the count again.
    if (announced_ && now >= last_ && now - last_ < kAnnounceInterval) return false;
    announced_ = true;
    // Set before sending, so a failed announcement waits for the next interval instead of being
    // retried every frame. After one at 10.0, the next goes out at 11.0 or later.
    last_ = now;
    return announcer_.Announce(game);
}

void LanBeacon::Close() {
    announcer_.Close();
    // Clearing announced_ makes a reopened beacon announce on its first Update.
    open_ = announced_ = false;
}

struct LanFinder::Impl {
    ~Impl() {
        if (socket != ENET_SOCKET_NULL) enet_socket_destroy(socket);
    }
    ENetSocket socket = ENET_SOCKET_NULL;
};

LanFinder::LanFinder() : impl_(std::make_unique<Impl>()) {}
LanFinder::~LanFinder() = default;

bool LanFinder::Start(std::uint16_t discoveryPort, const std::string& bindAddress) {
    Stop();
    if (!UseEnet()) return false;
    ENetAddress a{};
    // An empty bindAddress keeps this value and listens on all interfaces.
    a.host = ENET_HOST_ANY;
    a.port = discoveryPort;
    if (!bindAddress.empty() && enet_address_set_host_ip(&a, bindAddress.c_str()) != 0) return false;
    impl_->socket = OpenSocket();
    if (impl_->socket == ENET_SOCKET_NULL) return false;
    // Two players on one machine may both be looking.
    enet_socket_set_option(impl_->socket, ENET_SOCKOPT_REUSEADDR, 1);
    // Address reuse has to be set before this bind to have any effect on it.
    if (enet_socket_bind(impl_->socket, &a) != 0) {
        Stop();
        return false;
    }
    return true;
}

void LanFinder::Stop() {
    if (impl_->socket != ENET_SOCKET_NULL) enet_socket_destroy(impl_->socket);
    impl_->socket = ENET_SOCKET_NULL;
    games_.clear();
}

bool LanFinder::finding() const { return impl_->socket != ENET_SOCKET_NULL; }

std::uint16_t LanFinder::port() const {
    // Asks the socket itself, since a start with port 0 leaves the choice to the system.
    ENetAddress a{};
    if (impl_->socket == ENET_SOCKET_NULL || enet_socket_get_address(impl_->socket, &a) != 0) return 0;
    return a.port;
}

void LanFinder::Poll(double now) {
    if (impl_->socket == ENET_SOCKET_NULL) return;
    // The spare byte lets a message one byte over the limit arrive at its true length rather than
    // cut down to an allowed one.
    std::array<std::uint8_t, kMaxMessageBytes + 1> data{};
    for (int i = 0; i < kMaxReads; ++i) {
        ENetAddress from{};
        ENetBuffer buf;
        buf.data = data.data();
        buf.dataLength = data.size();
        int n = enet_socket_receive(impl_->socket, &from, &buf, 1);
        // Zero means nothing is waiting. A negative result is a failed read: it counts as refused
        // and uses up one of the reads.
        if (n == 0) break;
        std::optional<Message> m;
        if (n > 0) m = Decode(data.data(), static_cast<std::size_t>(n));
        const AnnounceMessage* a = m ? std::get_if<AnnounceMessage>(&*m) : nullptr;
        if (!a) {
            ++refused_;  // too big for the buffer, garbage, or not an announcement
            continue;
        }
        char ip[64] = {};
        if (enet_address_get_host_ip(&from, ip, sizeof ip) != 0) continue;
        // A game is known by sender address and game port together, so two hosts on one machine
        // get separate entries.
        auto it = std::find_if(games_.begin(), games_.end(),
                               [&](const LanGame& g) { return g.address == ip && g.port == a->gamePort; });
        if (it == games_.end()) {
            // A full list turns away new games only; those already listed are still refreshed.
            if (games_.size() >= kMaxGames) continue;
            it = games_.insert(games_.end(), LanGame{ip, a->gamePort, {}, 0, 0, now});
        }
        it->hostName = a->hostName;
        it->players = a->players;
        it->maxPlayers = a->maxPlayers;
        it->heardAt = now;
    }
    // Runs after the reads, so a game whose announcement was waiting in the socket is refreshed
    // before its age is judged. One last heard at 10.0 survives a poll at 13.0 and goes at the
    // next later one.
    games_.erase(std::remove_if(games_.begin(), games_.end(),
                                [now](const LanGame& g) { return now - g.heardAt > kForgetAfter; }),
                 games_.end());
}

}  // namespace jv::shooter::net
