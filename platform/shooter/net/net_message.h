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

constexpr std::uint8_t kProtocolVersion = 5;
constexpr std::size_t kMaxNameBytes = 32;         // UTF-8 bytes of a player name on the wire
constexpr std::size_t kMaxSnapshotCharacters = 64;
constexpr std::size_t kMaxMessageBytes = 1200;    // a snapshot stays inside one datagram
constexpr float kMaxCoordinate = 320.0f;          // positions travel as centimetres in 16 bits
constexpr std::size_t kMaxRosterEntries = 32;     // the host and its joined players in the lobby
constexpr std::size_t kMaxInputsPerMessage = 4;   // a client's newest inputs, sent together
constexpr std::size_t kMaxPickups = 64;           // pickup spots a snapshot tells about

// Why a side closed the connection, carried by the transport's disconnect.
enum class DisconnectReason : std::uint32_t {
    None = 0,
    HostLeft = 1,   // the host closed its game
    Full = 2,       // no seat left in the lobby
    Started = 3,    // the match began before this player joined
    Refused = 4,    // the peer sent garbage, a message it may not send, or too much
};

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
    Ready = 10,    // client -> host: its player is ready (or not) to start
    Roster = 11,   // host -> clients: who waits in the lobby, and who is ready
    Start = 12,    // host -> clients: the match begins
};

struct HelloMessage {
    std::uint8_t version = kProtocolVersion;
    std::string name;
};
// A client's newest inputs, oldest first, with consecutive sequences (the
// newest one's travels, the others' follow from it): a lost datagram's
// inputs come again in the next one.
struct InputMessage {
    std::vector<PlayerInput> inputs;
};
struct WelcomeMessage {
    std::uint8_t characterId = 0;
    std::uint8_t networkId = 1;  // the id kill messages name this player by (0 is the host's own player)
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
    // Each pickup spot in the arena's order: taken (true) or there to take.
    // Travels after the characters, a bit each.
    std::vector<bool> pickupsTaken;
    // The receiver's own character's vertical speed (m/s), which its
    // prediction needs to replay a jump or a fall; travels last.
    float fallSpeed = 0;
};
struct JoinedMessage {
    std::uint8_t characterId = 0;
    // How kill messages name it: a player's (the host's own is 0), -1 for a bot.
    std::int16_t networkId = -1;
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

struct ReadyMessage {
    bool ready = false;
};
// One place in the lobby. characterId is -1 until the match starts.
struct RosterEntry {
    int characterId = -1;
    std::string name;
    bool ready = false;
    bool isHost = false;
};
// The lobby as one receiver sees it: entry 0 is the host, `you` is the
// receiver's own entry.
struct RosterMessage {
    std::uint8_t you = 0;
    std::vector<RosterEntry> entries;
};
struct StartMessage {};

// The game's port travels; the address is the one the datagram came from.
struct AnnounceMessage {
    std::uint8_t version = kProtocolVersion;
    std::uint16_t gamePort = 0;
    std::uint8_t players = 0, maxPlayers = 0;
    std::string hostName;
};

using Message = std::variant<HelloMessage, InputMessage, WelcomeMessage, SnapshotMessage, JoinedMessage,
                             LeftMessage, KillEvent, EndMessage, AnnounceMessage, ReadyMessage, RosterMessage,
                             StartMessage>;

// Encoding clamps values into their wire ranges (and cuts names at a
// character boundary to kMaxNameBytes); a snapshot with more than
// kMaxSnapshotCharacters characters keeps the first ones (and the first
// kMaxPickups pickups), a roster with
// more than kMaxRosterEntries entries likewise; an input message with more
// than kMaxInputsPerMessage inputs keeps the newest ones.
std::vector<std::uint8_t> Encode(const Message& message);
// The same bytes for a snapshot, without copying it into a Message.
std::vector<std::uint8_t> Encode(const SnapshotMessage& snapshot);
// A snapshot encoded once for every receiver made one receiver's: only its
// acknowledged input and its own fall speed differ. Leaves anything that is
// not an encoded snapshot alone.
void StampReceiver(std::vector<std::uint8_t>& snapshotBytes, std::uint32_t ackSequence, float fallSpeed);
// Nothing when the bytes are not exactly one well-formed message.
std::optional<Message> Decode(const std::uint8_t* data, std::size_t size);

// A name fit to show as plain text: valid UTF-8, no control characters, no
// markup brackets, 1..kMaxNameBytes bytes.
bool ValidName(const std::string& name);
// Cuts to kMaxNameBytes at a character boundary and drops what ValidName refuses.
std::string CleanName(const std::string& name);

CharacterState StateOf(const Character& c);

}  // namespace jv::shooter::net
