#pragma once

// The lobby's wire messages between the lobby server and the games that
// register with it or look for one. Every message is one byte of type, one
// byte of version and a fixed layout of little-endian fields; decoding checks
// the exact size and every field's range before anything is used, so a
// truncated, oversized or garbled datagram is refused whole.

#include <cstdint>
#include <optional>
#include <string>
#include <variant>
#include <vector>

namespace jv::shooter::net {

constexpr std::uint8_t kLobbyVersion = 1;
constexpr std::size_t kMaxLobbyMessageBytes = 1200;  // one datagram, with room for the transport's header
constexpr int kMaxLobbyPlayers = 64;                 // a match holds no more characters
// A full page of the longest names stays inside kMaxLobbyMessageBytes.
constexpr std::size_t kLobbyGamesPerPage = 29;
constexpr std::size_t kMaxLobbyPages = 64;

enum class LobbyMessageType : std::uint8_t {
    Register = 1,     // host -> lobby: list my game (again: update it)
    Unregister = 2,   // host -> lobby: my game is gone
    Heartbeat = 3,    // host or finder -> lobby: still here
    ListRequest = 4,  // finder -> lobby: which games are there
    Ack = 5,          // lobby -> host or finder: whether its game is listed
    List = 6,         // lobby -> finder: one page of the games
};

// The game's port travels; the address is the one the registration came from.
struct LobbyRegister {
    std::uint16_t gamePort = 0;
    std::uint8_t players = 0, maxPlayers = 0;
    std::string hostName;
};
struct LobbyUnregister {};
struct LobbyHeartbeat {};
struct LobbyListRequest {};
struct LobbyAck {
    bool listed = false;  // false also when the list is full
};
struct LobbyListEntry {
    std::uint32_t ipv4 = 0;  // a.b.c.d as a << 24 | b << 16 | c << 8 | d
    std::uint16_t port = 0;
    std::uint8_t players = 0, maxPlayers = 0;
    std::string hostName;
};
// One page of the list; a reply is pages 0 .. pages-1, sent in order.
struct LobbyList {
    std::uint8_t page = 0, pages = 1;
    std::vector<LobbyListEntry> games;
};

using LobbyMessage =
    std::variant<LobbyRegister, LobbyUnregister, LobbyHeartbeat, LobbyListRequest, LobbyAck, LobbyList>;

// Encoding clamps values into their wire ranges (a port of 0 becomes 1,
// players into 0..maxPlayers, maxPlayers into 1..kMaxLobbyPlayers, names
// cleaned and cut to kMaxNameBytes; an empty name stays empty, which the
// decoder refuses) and keeps the first kLobbyGamesPerPage games of a page.
std::vector<std::uint8_t> EncodeLobby(const LobbyMessage& message);
// Nothing when the bytes are not exactly one well-formed message.
std::optional<LobbyMessage> DecodeLobby(const std::uint8_t* data, std::size_t size);

// The whole list as the pages of one reply (one empty page for no games).
std::vector<LobbyList> PageLobbyList(const std::vector<LobbyListEntry>& games);

std::string Ipv4Text(std::uint32_t ipv4);

}  // namespace jv::shooter::net
