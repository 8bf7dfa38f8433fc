#pragma once

// ENet for the shooter's host and client only; never included from a header
// the game sees.

#include <enet/enet.h>

#include <cstdint>
#include <vector>

namespace jv::shooter::net {

constexpr std::uint8_t kStateChannel = 0;  // inputs and snapshots: unreliable sequenced
constexpr std::uint8_t kEventChannel = 1;  // hello, roster, kills, end: reliable
constexpr std::size_t kChannels = 2;

// Brings ENet up once for the process.
bool UseEnet();

// Our messages are small and few: ENet's throttle, which sheds unreliable
// packets when the round trip wobbles (any loaded machine), would only
// throw inputs and snapshots away. Both ends turn it off at connect.
inline void NoThrottle(ENetPeer* peer) {
    enet_peer_throttle_configure(peer, ENET_PEER_PACKET_THROTTLE_INTERVAL, ENET_PEER_PACKET_THROTTLE_SCALE, 0);
}

inline void SendBytes(ENetPeer* peer, std::uint8_t channel, const std::vector<std::uint8_t>& bytes) {
    ENetPacket* p = enet_packet_create(bytes.data(), bytes.size(),
                                       channel == kEventChannel ? ENET_PACKET_FLAG_RELIABLE : 0);
    if (p && enet_peer_send(peer, channel, p) != 0) enet_packet_destroy(p);
}

}  // namespace jv::shooter::net
