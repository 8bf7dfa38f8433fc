#pragma once

// The battleground's wire messages between host and clients. Every message
// is one byte of type and a fixed layout of little-endian fields; decoding
// checks the exact size and every field's range before anything is used, so
// a truncated, oversized or garbled datagram is refused whole.

#include <cstdint>
#include <optional>
#include <string>
#include <variant>
#include <vector>

#include "platform/shooter/match.h"

namespace jv::shooter::net {

constexpr std::uint8_t kProtocolVersion = 1;
constexpr std::size_t kMaxNameBytes = 32;         // UTF-8 bytes of a player name on the wire
constexpr std::size_t kMaxSnapshotCharacters = 64;
constexpr std::size_t kMaxMessageBytes = 1200;    // a snapshot stays inside one datagram
constexpr float kMaxCoordinate = 320.0f;          // positions travel as centimetres in 16 bits

enum class MessageType : std::uint8_t {
    Hello = 1,     // client -> host: wants to play under a name
    Input = 2,     // client -> host, unreliable sequenced
    Welcome = 3,   // host -> client: the character it plays
    Snapshot = 4,  // host -> client, unreliable sequenced
    Joined = 5,    // host -> clients: a character's name
    Left = 6,      // host -> clients: a player went away
    Kill = 7,      // host -> clients: a kill message
    End = 8,       // host -> clients: the match is over
    Announce = 9,  // host -> local network, plain UDP: a game to join
};

struct HelloMessage {
    std::uint8_t version = kProtocolVersion;
    std::string name;
};
struct InputMessage {
    PlayerInput input;
};
struct WelcomeMessage {
    std::uint8_t characterId = 0;
};
struct CharacterState {
    std::uint8_t id = 0;
    bool alive = true, dying = false, grounded = true, crouched = false, fired = false;
    Vector3 feet;
    float yaw = 0, pitch = 0;
    std::uint16_t health = 0;
    std::uint8_t magazine = 0;
    std::uint16_t carried = 0;
};
struct SnapshotMessage {
    std::uint32_t tick = 0;
    std::uint32_t ackSequence = 0;  // the receiver's last input the host applied
    std::uint8_t aliveCount = 0;
    std::vector<CharacterState> characters;
};
struct JoinedMessage {
    std::uint8_t characterId = 0;
    bool remote = false;  // played from a connection (a bot otherwise)
    std::string name;
};
struct LeftMessage {
    std::uint8_t characterId = 0;
};
struct KillEvent {
    std::int16_t killerId = -1;  // the killer's network id; -1 for a bot or none
    std::uint16_t killerScore = 0;
    std::string victimName;
};
struct EndMessage {
    std::uint8_t winnerId = 0;
    std::string winnerName;
};

// The game's port travels; the address is the one the datagram came from.
struct AnnounceMessage {
    std::uint8_t version = kProtocolVersion;
    std::uint16_t gamePort = 0;
    std::uint8_t players = 0, maxPlayers = 0;
    std::string hostName;
};

using Message = std::variant<HelloMessage, InputMessage, WelcomeMessage, SnapshotMessage, JoinedMessage,
                             LeftMessage, KillEvent, EndMessage, AnnounceMessage>;

// Encoding clamps values into their wire ranges (and cuts names at a
// character boundary to kMaxNameBytes); a snapshot with more than
// kMaxSnapshotCharacters characters keeps the first ones.
std::vector<std::uint8_t> Encode(const Message& message);
// Nothing when the bytes are not exactly one well-formed message.
std::optional<Message> Decode(const std::uint8_t* data, std::size_t size);

// A name fit to show as plain text: valid UTF-8, no control characters, no
// markup brackets, 1..kMaxNameBytes bytes.
bool ValidName(const std::string& name);
// Cuts to kMaxNameBytes at a character boundary and drops what ValidName refuses.
std::string CleanName(const std::string& name);

CharacterState StateOf(const Character& c);

}  // namespace jv::shooter::net
