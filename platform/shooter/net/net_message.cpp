/*
 * Turns network messages into bytes and received bytes back into messages: one type byte, then
 * fixed-width little-endian fields and length-prefixed names. The encoding side bends most values
 * into range by rounding, clamping or cutting lists, while Decode refuses the whole message on the
 * first value out of range. Both sides list the fields in the same order by hand, so a change to
 * one needs the same change in the other and in the byte counts below. A snapshot can also be
 * encoded once and then patched in place for each receiver with StampReceiver. Nothing is kept
 * between calls.
 */
#include "platform/shooter/net/net_message.h"

#include <algorithm>
#include <cmath>

namespace jv::shooter::net {
namespace {

// One character as WriteState lays it out: id 1, flags 1, position 6, yaw 2, pitch 2, health 2,
// magazine 1, carried 2. Decode computes exact message sizes from this, so a new field must be
// counted here too.
constexpr std::size_t kStateBytes = 17;
// Type 1, tick 4, acknowledged sequence 4, alive count 1, character count 1.
constexpr std::size_t kSnapshotHeader = 11;
constexpr std::size_t kSnapshotTail = 2;  // the receiver's own fall speed
constexpr std::size_t kInputHeader = 6;  // type, newest sequence, count
// Two sticks at 1 byte each, yaw 2, pitch 2, flags 1.
constexpr std::size_t kInputBytes = 7;
// Hundredths, so speeds reach 320.00 either way; the value has to stay within 16 signed bits.
constexpr int kMaxFallCenti = 32000;
constexpr std::uint8_t kNoCharacter = 0xff;  // a roster entry before the match
constexpr int kMaxPitchCenti = 9000;
constexpr std::uint16_t kMaxHealth = 10000;
// Upper limit for the ids in Joined and Kill, which travel as signed 16-bit values so that -1
// fits. Welcome sends its id in one byte and has a tighter limit of its own.
constexpr int kMaxNetworkId = 1023;

// Reads one code point; 0 bytes when the sequence is not valid UTF-8
// (overlong forms and surrogates included).
std::size_t DecodeUtf8(const std::string& s, std::size_t i, std::uint32_t& cp) {
    const auto b = [&](std::size_t k) { return static_cast<std::uint8_t>(s[k]); };
    std::uint8_t c = b(i);
    // The lead byte's high bits give the length: 0xxxxxxx is 1, 110xxxxx 2, 1110xxxx 3, 11110xxx
    // 4. A continuation byte in this place matches none of them and gives 0.
    std::size_t n = c < 0x80 ? 1 : (c >> 5) == 0x6 ? 2 : (c >> 4) == 0xe ? 3 : (c >> 3) == 0x1e ? 4 : 0;
    // The length is held against the end of the string before any continuation byte is read, so a
    // sequence cut short counts as invalid.
    if (n == 0 || i + n > s.size()) return 0;
    // The shifted mask strips the length bits: 0x1f for 2 bytes, 0x0f for 3, 0x07 for 4. E4 B8 BB
    // starts as 0x4, becomes 0x138 and ends as 0x4E3B.
    cp = n == 1 ? c : c & (0x7f >> n);
    for (std::size_t k = 1; k < n; ++k) {
        if ((b(i + k) & 0xc0) != 0x80) return 0;
        cp = cp << 6 | (b(i + k) & 0x3f);
    }
    // Smallest code point that needs each length, indexed by the length. C0 80 decodes to 0, which
    // is below 0x80, and is refused as overlong.
    static constexpr std::uint32_t kMin[] = {0, 0, 0x80, 0x800, 0x10000};
    if (cp < kMin[n] || cp > 0x10ffff || (cp >= 0xd800 && cp <= 0xdfff)) return 0;
    return n;
}

// Refuses control characters, DEL, angle brackets, the line and paragraph separators and the byte
// order mark. ValidName and CleanName share this test, so whatever CleanName keeps also passes
// ValidName, unless nothing is left.
bool Showable(std::uint32_t cp) {
    return cp >= 0x20 && cp != 0x7f && !(cp >= 0x80 && cp < 0xa0) && cp != '<' && cp != '>' && cp != 0x2028 &&
           cp != 0x2029 && cp != 0xfeff;
}

// Appends fields to a growing buffer. Bytes are split off by shifting, low byte first, so the
// result does not depend on the machine's byte order: 0x1234 goes out as 34 12.
class Writer {
public:
    void U8(std::uint8_t v) { out.push_back(v); }
    void U16(std::uint16_t v) {
        U8(static_cast<std::uint8_t>(v));
        U8(static_cast<std::uint8_t>(v >> 8));
    }
    void I16(std::int16_t v) { U16(static_cast<std::uint16_t>(v)); }
    void U32(std::uint32_t v) {
        U16(static_cast<std::uint16_t>(v));
        U16(static_cast<std::uint16_t>(v >> 16));
    }
    // The name is cleaned before its length is taken, so the length byte matches what follows. A
    // name with nothing showable goes out as length 0, which Decode accepts only for the winner in
    // End.
    void Name(const std::string& s) {
        std::string n = CleanName(s);
        U8(static_cast<std::uint8_t>(n.size()));
        out.insert(out.end(), n.begin(), n.end());
    }
    std::vector<std::uint8_t> out;
};

// Reads fields from a buffer it does not own, which must outlive it. Each read checks the
// remaining bytes and returns false when they run out; a wider read may have consumed part of its
// bytes by then, so the caller has to give up after a failure.
class Reader {
public:
    Reader(const std::uint8_t* d, std::size_t n) : data_(d), size_(n) {}
    bool U8(std::uint8_t& v) {
        if (pos_ + 1 > size_) return false;
        v = data_[pos_++];
        return true;
    }
    bool U16(std::uint16_t& v) {
        std::uint8_t a, b;
        if (!U8(a) || !U8(b)) return false;
        v = static_cast<std::uint16_t>(a | b << 8);
        return true;
    }
    bool I16(std::int16_t& v) {
        std::uint16_t u;
        if (!U16(u)) return false;
        v = static_cast<std::int16_t>(u);
        return true;
    }
    bool U32(std::uint32_t& v) {
        std::uint16_t a, b;
        if (!U16(a) || !U16(b)) return false;
        // Both halves are widened first: a 16-bit value promotes to signed int, and shifting one
        // with its top bit set by 16 would not fit there.
        v = static_cast<std::uint32_t>(a) | static_cast<std::uint32_t>(b) << 16;
        return true;
    }
    // The length is checked against both the name limit and the bytes left before anything is
    // copied. ValidName refuses an empty string, so allowEmpty is the one way a zero length gets
    // through.
    bool Name(std::string& s, bool allowEmpty) {
        std::uint8_t n;
        if (!U8(n) || n > kMaxNameBytes || pos_ + n > size_) return false;
        s.assign(reinterpret_cast<const char*>(data_ + pos_), n);
        pos_ += n;
        return (allowEmpty && n == 0) || ValidName(s);
    }
    bool Done() const { return pos_ == size_; }

private:
    const std::uint8_t* data_;
    std::size_t size_, pos_ = 0;
};

// Maps a full turn onto 65536 steps. -90 becomes 270 and then 49152; 359.999 rounds up to 65536,
// which the mask wraps to 0, the same direction. An infinite or NaN yaw becomes 0.
std::uint16_t YawToWire(float yaw) {
    double d = std::fmod(static_cast<double>(yaw), 360.0);
    if (!std::isfinite(d)) d = 0;
    if (d < 0) d += 360.0;
    return static_cast<std::uint16_t>(static_cast<std::uint32_t>(std::lround(d / 360.0 * 65536.0)) & 0xffff);
}
// The result lies from 0 up to but not including 360, so a yaw sent as -90 comes back as 270.
float YawFromWire(std::uint16_t v) { return static_cast<float>(v * (360.0 / 65536.0)); }

// Fixed point with rounding: 12.34 at scale 100 becomes 1234, and 400 is held at a limit of 32000.
// The limit must itself fit in 16 signed bits. NaN and infinity become 0.
std::int16_t ScaledToWire(float v, float scale, int limit) {
    if (!std::isfinite(v)) return 0;
    long r = std::lround(static_cast<double>(v) * scale);
    return static_cast<std::int16_t>(std::clamp<long>(r, -limit, limit));
}

// Clamping to -1..1 before scaling keeps the result in -127..127, so the -128 that Decode refuses
// is never produced. 0.5 scales to 63.5, goes out as 64 and comes back as about 0.504.
std::int8_t StickToWire(float v) {
    return static_cast<std::int8_t>(ScaledToWire(std::isfinite(v) ? std::clamp(v, -1.0f, 1.0f) : 0, 127, 127));
}

template <class T>
std::uint8_t Clamp8(T v, T hi) { return static_cast<std::uint8_t>(std::clamp<T>(v, 0, hi)); }

// Writes exactly kStateBytes in the order ReadState expects. The flags take one bit each from the
// lowest up: alive and grounded alone give 1 + 4 = 5.
void WriteState(Writer& w, const CharacterState& s) {
    w.U8(s.id);
    w.U8(static_cast<std::uint8_t>(s.alive | s.dying << 1 | s.grounded << 2 | s.crouched << 3 | s.fired << 4));
    // Positions travel in hundredths and are pinned at 320.00 on each axis, the same bound
    // ReadState enforces.
    w.I16(ScaledToWire(s.feet.x, 100, 32000));
    w.I16(ScaledToWire(s.feet.y, 100, 32000));
    w.I16(ScaledToWire(s.feet.z, 100, 32000));
    w.U16(YawToWire(s.yaw));
    w.I16(ScaledToWire(s.pitch, 100, kMaxPitchCenti));
    w.U16(std::min(s.health, kMaxHealth));
    w.U8(s.magazine);
    w.U16(s.carried);
}

bool ReadState(Reader& r, CharacterState& s) {
    std::uint8_t flags;
    std::int16_t x, y, z, pitch;
    std::uint16_t yaw;
    if (!r.U8(s.id) || !r.U8(flags) || !r.I16(x) || !r.I16(y) || !r.I16(z) || !r.U16(yaw) || !r.I16(pitch) ||
        !r.U16(s.health) || !r.U8(s.magazine) || !r.U16(s.carried))
        return false;
    // Flag bits beyond the five in use are refused, so a new flag needs this mask widened as well.
    if (s.id >= kMaxSnapshotCharacters || (flags & ~0x1f) != 0) return false;
    constexpr int kLimit = 32000;
    // The 16-bit fields could hold slightly more than the writer ever sends. std::abs works on the
    // promoted int, so even -32768 is measured correctly.
    if (std::abs(x) > kLimit || std::abs(y) > kLimit || std::abs(z) > kLimit) return false;
    if (std::abs(pitch) > kMaxPitchCenti || s.health > kMaxHealth) return false;
    s.alive = flags & 1;
    s.dying = flags & 2;
    s.grounded = flags & 4;
    s.crouched = flags & 8;
    s.fired = flags & 16;
    s.feet = {x / 100.0f, y / 100.0f, z / 100.0f};
    s.yaw = YawFromWire(yaw);
    s.pitch = pitch / 100.0f;
    return true;
}

// Both Encode overloads end here, so a snapshot has the same bytes either way. Characters are
// written in the order given: the caller must supply them by strictly rising id, with aliveCount
// matching their alive flags, or Decode refuses the result.
void WriteSnapshot(Writer& w, const SnapshotMessage& m) {
    const std::size_t n = std::min(m.characters.size(), kMaxSnapshotCharacters);
    w.out.reserve(w.out.size() + kSnapshotHeader + n * kStateBytes + 1 + kMaxPickups / 8 + kSnapshotTail);
    w.U8(static_cast<std::uint8_t>(MessageType::Snapshot));
    w.U32(m.tick);
    w.U32(m.ackSequence);
    w.U8(static_cast<std::uint8_t>(std::min<std::size_t>(m.aliveCount, n)));
    w.U8(static_cast<std::uint8_t>(n));
    for (std::size_t i = 0; i < n; ++i) WriteState(w, m.characters[i]);
    const std::size_t pickups = std::min(m.pickupsTaken.size(), kMaxPickups);
    w.U8(static_cast<std::uint8_t>(pickups));
    // One bit per pickup, lowest bit first, in as many bytes as needed. With 10 pickups two bytes
    // go out, and pickup 9 is bit 1 of the second.
    for (std::size_t at = 0; at < pickups; at += 8) {
        std::uint8_t bits = 0;
        for (std::size_t i = at; i < std::min(at + 8, pickups); ++i)
            if (m.pickupsTaken[i]) bits = static_cast<std::uint8_t>(bits | 1u << (i - at));
        w.U8(bits);
    }
    // Must stay the last field: StampReceiver finds it by counting back from the end, since the
    // characters and pickups before it vary in length.
    w.I16(ScaledToWire(m.fallSpeed, 100, kMaxFallCenti));
}

}  // namespace

// The limit counts bytes, not characters. An invalid sequence ends the loop at once, which also
// matters because its length of 0 would never advance i.
bool ValidName(const std::string& name) {
    if (name.empty() || name.size() > kMaxNameBytes) return false;
    for (std::size_t i = 0; i < name.size();) {
        std::uint32_t cp = 0;
        std::size_t n = DecodeUtf8(name, i, cp);
        if (n == 0 || !Showable(cp)) return false;
        i += n;
    }
    return true;
}

// Drops what ValidName would refuse instead of failing: "a<b" becomes "ab". The result may be
// empty.
std::string CleanName(const std::string& name) {
    std::string out;
    for (std::size_t i = 0; i < name.size();) {
        std::uint32_t cp = 0;
        std::size_t n = DecodeUtf8(name, i, cp);
        if (n == 0) {
            // Skips a single byte, so decoding picks up again at the next valid character after a
            // broken sequence.
            ++i;
            continue;
        }
        if (Showable(cp)) {
            // Stops before the first character that does not fit whole, so the cut never splits a
            // UTF-8 sequence.
            if (out.size() + n > kMaxNameBytes) break;
            out.append(name, i, n);
        }
        i += n;
    }
    return out;
}

CharacterState StateOf(const Character& c) {
    CharacterState s;
    s.id = static_cast<std::uint8_t>(std::clamp(c.id, 0, 255));
    s.alive = c.alive;
    s.dying = c.dying;
    s.grounded = c.grounded;
    s.crouched = c.crouched;
    s.fired = c.fired;
    s.feet = c.feet;
    s.yaw = c.yaw;
    s.pitch = c.pitch;
    // Rounded up, so a character with 0.4 health left is shown with 1 and not 0.
    s.health = static_cast<std::uint16_t>(std::clamp(std::ceil(c.health), 0.0f, static_cast<float>(kMaxHealth)));
    s.magazine = Clamp8(c.weapon.magazine, 255);
    s.carried = static_cast<std::uint16_t>(std::clamp(c.weapon.carried, 0, 65535));
    return s;
}

// Takes the snapshot directly, without wrapping it in a Message first. The buffer is a member of a
// local object, so without std::move the return would copy it.
std::vector<std::uint8_t> Encode(const SnapshotMessage& m) {
    Writer w;
    WriteSnapshot(w, m);
    return std::move(w.out);
}

// Overwrites the two fields that belong to one receiver, leaving the length and everything else
// alone, so one encoded snapshot can serve several receivers in turn. Bytes too short for a
// snapshot, or of another type, are left untouched.
void StampReceiver(std::vector<std::uint8_t>& bytes, std::uint32_t ackSequence, float fallSpeed) {
    if (bytes.size() < kSnapshotHeader + kSnapshotTail || bytes[0] != static_cast<std::uint8_t>(MessageType::Snapshot))
        return;
    // The sequence sits after the type byte and the 4-byte tick, at offsets 5 to 8, low byte first
    // as U32 writes it.
    for (int i = 0; i < 4; ++i) bytes[5 + static_cast<std::size_t>(i)] = static_cast<std::uint8_t>(ackSequence >> (8 * i));
    const auto fall = static_cast<std::uint16_t>(ScaledToWire(fallSpeed, 100, kMaxFallCenti));
    bytes[bytes.size() - 2] = static_cast<std::uint8_t>(fall);
    bytes[bytes.size() - 1] = static_cast<std::uint8_t>(fall >> 8);
}

// std::visit needs an overload for each type Message can hold, so adding a message type without
// writing it here fails to compile.
std::vector<std::uint8_t> Encode(const Message& message) {
    Writer w;
    struct Visit {
        Writer& w;
        void operator()(const HelloMessage& m) {
            w.U8(static_cast<std::uint8_t>(MessageType::Hello));
            w.U8(m.version);
            w.Name(m.name);
        }
        void operator()(const InputMessage& m) {
            const std::size_t n = std::min(m.inputs.size(), kMaxInputsPerMessage);
            w.U8(static_cast<std::uint8_t>(MessageType::Input));
            // Only the newest sequence is sent and Decode counts back from it, so the inputs must
            // be ordered oldest first with consecutive sequences.
            w.U32(n == 0 ? 0 : m.inputs.back().sequence);
            w.U8(static_cast<std::uint8_t>(n));  // none is refused on arrival
            // When there are more inputs than fit, the oldest are the ones left out.
            for (std::size_t i = m.inputs.size() - n; i < m.inputs.size(); ++i) {
                const PlayerInput& in = m.inputs[i];
                w.U8(static_cast<std::uint8_t>(StickToWire(in.moveX)));
                w.U8(static_cast<std::uint8_t>(StickToWire(in.moveZ)));
                w.U16(YawToWire(in.yaw));
                w.I16(ScaledToWire(in.pitch, 100, kMaxPitchCenti));
                w.U8(static_cast<std::uint8_t>(in.fire | in.reload << 1 | in.jump << 2 | in.crouch << 3));
            }
        }
        void operator()(const WelcomeMessage& m) {
            w.U8(static_cast<std::uint8_t>(MessageType::Welcome));
            w.U8(m.characterId);
            w.U8(m.networkId);
        }
        void operator()(const SnapshotMessage& m) { WriteSnapshot(w, m); }
        void operator()(const JoinedMessage& m) {
            w.U8(static_cast<std::uint8_t>(MessageType::Joined));
            w.U8(m.characterId);
            w.I16(static_cast<std::int16_t>(std::clamp<int>(m.networkId, -1, kMaxNetworkId)));
            w.Name(m.name);
        }
        void operator()(const LeftMessage& m) {
            w.U8(static_cast<std::uint8_t>(MessageType::Left));
            w.U8(m.characterId);
        }
        void operator()(const KillEvent& m) {
            w.U8(static_cast<std::uint8_t>(MessageType::Kill));
            w.I16(static_cast<std::int16_t>(std::clamp<int>(m.killerId, -1, kMaxNetworkId)));
            w.U16(m.killerScore);
            w.Name(m.victimName);
        }
        void operator()(const EndMessage& m) {
            w.U8(static_cast<std::uint8_t>(MessageType::End));
            w.U8(m.winnerId);
            w.Name(m.winnerName);
        }
        void operator()(const AnnounceMessage& m) {
            w.U8(static_cast<std::uint8_t>(MessageType::Announce));
            w.U8(m.version);
            w.U16(m.gamePort);
            w.U8(m.players);
            w.U8(m.maxPlayers);
            w.Name(m.hostName);
        }
        void operator()(const ReadyMessage& m) {
            w.U8(static_cast<std::uint8_t>(MessageType::Ready));
            w.U8(m.ready ? 1 : 0);
        }
        void operator()(const RosterMessage& m) {
            w.U8(static_cast<std::uint8_t>(MessageType::Roster));
            std::size_t n = std::min(m.entries.size(), kMaxRosterEntries);
            // Held to the last entry sent, so the index still points into the list after the
            // roster is cut to its limit.
            w.U8(static_cast<std::uint8_t>(std::min<std::size_t>(m.you, n == 0 ? 0 : n - 1)));
            w.U8(static_cast<std::uint8_t>(n));
            for (std::size_t i = 0; i < n; ++i) {
                const RosterEntry& e = m.entries[i];
                const bool assigned = e.characterId >= 0 && e.characterId < static_cast<int>(kMaxSnapshotCharacters);
                w.U8(assigned ? static_cast<std::uint8_t>(e.characterId) : kNoCharacter);
                // The host bit comes from the position and not from isHost: a ready host is 3,
                // another ready player 1.
                w.U8(static_cast<std::uint8_t>((e.ready ? 1 : 0) | (i == 0 ? 2 : 0)));
                w.Name(e.name);
            }
        }
        void operator()(const StartMessage&) { w.U8(static_cast<std::uint8_t>(MessageType::Start)); }
    };
    std::visit(Visit{w}, message);
    return std::move(w.out);
}

// Returns a message only when every field is in range and no byte is left over; otherwise nothing,
// with no partial result. A null pointer, no bytes or too many bytes are refused before any
// reading.
std::optional<Message> Decode(const std::uint8_t* data, std::size_t size) {
    if (data == nullptr || size == 0 || size > kMaxMessageBytes) return std::nullopt;
    Reader r(data, size);
    std::uint8_t type = 0;
    r.U8(type);
    std::optional<Message> out;
    switch (static_cast<MessageType>(type)) {
        case MessageType::Hello: {
            HelloMessage m;
            if (!r.U8(m.version) || m.version != kProtocolVersion || !r.Name(m.name, false)) return std::nullopt;
            out = m;
            break;
        }
        case MessageType::Input: {
            InputMessage m;
            std::uint32_t newest = 0;
            std::uint8_t count = 0;
            if (!r.U32(newest) || !r.U8(count) || count == 0 || count > kMaxInputsPerMessage) return std::nullopt;
            // Sequences start at 1: the oldest one carried must be one.
            if (newest < count || size != kInputHeader + count * kInputBytes) return std::nullopt;
            for (std::uint32_t i = 0; i < count; ++i) {
                PlayerInput in;
                std::uint8_t mx, mz, flags;
                std::uint16_t yaw;
                std::int16_t pitch;
                if (!r.U8(mx) || !r.U8(mz) || !r.U16(yaw) || !r.I16(pitch) || !r.U8(flags)) return std::nullopt;
                // -128 has no mirror image: only -127..127 are sticks.
                if (mx == 0x80 || mz == 0x80 || std::abs(pitch) > kMaxPitchCenti || (flags & ~0x0f) != 0)
                    return std::nullopt;
                // With newest 10 and count 3 the inputs get 8, 9 and 10. The check above that
                // newest is at least count keeps this from reaching 0 or wrapping around.
                in.sequence = newest - (count - 1 - i);
                // Dividing by 127, the factor used for sending, brings a full stick back as
                // exactly 1 or -1.
                in.moveX = static_cast<std::int8_t>(mx) / 127.0f;
                in.moveZ = static_cast<std::int8_t>(mz) / 127.0f;
                in.yaw = YawFromWire(yaw);
                in.pitch = pitch / 100.0f;
                in.fire = flags & 1;
                in.reload = flags & 2;
                in.jump = flags & 4;
                in.crouch = flags & 8;
                m.inputs.push_back(in);
            }
            out = std::move(m);
            break;
        }
        case MessageType::Welcome: {
            WelcomeMessage m;
            if (!r.U8(m.characterId) || m.characterId >= kMaxSnapshotCharacters || !r.U8(m.networkId) ||
                m.networkId == 0 || m.networkId >= kMaxRosterEntries)
                return std::nullopt;
            out = m;
            break;
        }
        case MessageType::Snapshot: {
            SnapshotMessage m;
            std::uint8_t count = 0;
            if (!r.U32(m.tick) || !r.U32(m.ackSequence) || !r.U8(m.aliveCount) || !r.U8(count)) return std::nullopt;
            // The pickups' count comes after the characters: the size is checked there.
            if (count > kMaxSnapshotCharacters || m.aliveCount > count ||
                size < kSnapshotHeader + count * kStateBytes + 1 + kSnapshotTail)
                return std::nullopt;
            // By now count is within its limit and the message is known to be long enough for that
            // many states, so a short packet cannot cause a large allocation.
            m.characters.resize(count);
            int alive = 0;
            for (std::size_t i = 0; i < count; ++i) {
                if (!ReadState(r, m.characters[i])) return std::nullopt;
                // Ids strictly rising: no character twice, none out of order.
                if (i > 0 && m.characters[i].id <= m.characters[i - 1].id) return std::nullopt;
                alive += m.characters[i].alive ? 1 : 0;
            }
            // The count in the header is redundant and must agree with the flags just read.
            if (alive != m.aliveCount) return std::nullopt;
            std::uint8_t pickups = 0;
            if (!r.U8(pickups) || pickups > kMaxPickups) return std::nullopt;
            const std::size_t maskBytes = (pickups + 7u) / 8u;
            // The mask length is known only now, so the exact size is settled here: 2 characters
            // and 10 pickups make 11 + 34 + 1 + 2 + 2 = 50 bytes. This is also why the mask reads
            // below need no check of their own.
            if (size != kSnapshotHeader + count * kStateBytes + 1 + maskBytes + kSnapshotTail) return std::nullopt;
            m.pickupsTaken.resize(pickups);
            for (std::size_t at = 0; at < pickups; at += 8) {
                std::uint8_t bits = 0;
                r.U8(bits);
                const std::size_t here = std::min<std::size_t>(8, pickups - at);
                // Bits past the last pickup stay clear.
                if (here < 8 && (bits >> here) != 0) return std::nullopt;
                for (std::size_t i = 0; i < here; ++i) m.pickupsTaken[at + i] = (bits >> i & 1) != 0;
            }
            std::int16_t fall;
            if (!r.I16(fall) || std::abs(fall) > kMaxFallCenti) return std::nullopt;
            m.fallSpeed = fall / 100.0f;
            out = std::move(m);
            break;
        }
        case MessageType::Joined: {
            JoinedMessage m;
            if (!r.U8(m.characterId) || m.characterId >= kMaxSnapshotCharacters || !r.I16(m.networkId) ||
                m.networkId < -1 || m.networkId > kMaxNetworkId || !r.Name(m.name, false))
                return std::nullopt;
            out = m;
            break;
        }
        case MessageType::Left: {
            LeftMessage m;
            if (!r.U8(m.characterId) || m.characterId >= kMaxSnapshotCharacters) return std::nullopt;
            out = m;
            break;
        }
        case MessageType::Kill: {
            KillEvent m;
            if (!r.I16(m.killerId) || m.killerId < -1 || m.killerId > kMaxNetworkId || !r.U16(m.killerScore) ||
                !r.Name(m.victimName, false))
                return std::nullopt;
            out = m;
            break;
        }
        case MessageType::End: {
            EndMessage m;
            // No name: nobody was left standing.
            if (!r.U8(m.winnerId) || m.winnerId >= kMaxSnapshotCharacters || !r.Name(m.winnerName, true))
                return std::nullopt;
            out = m;
            break;
        }
        case MessageType::Announce: {
            AnnounceMessage m;
            // Port 0 is refused because nobody could connect to it, and a game may not claim more
            // players than its own maximum.
            if (!r.U8(m.version) || m.version != kProtocolVersion || !r.U16(m.gamePort) || m.gamePort == 0 ||
                !r.U8(m.players) || !r.U8(m.maxPlayers) || m.maxPlayers == 0 ||
                m.maxPlayers > kMaxSnapshotCharacters || m.players > m.maxPlayers || !r.Name(m.hostName, false))
                return std::nullopt;
            out = m;
            break;
        }
        case MessageType::Ready: {
            ReadyMessage m;
            std::uint8_t ready;
            if (!r.U8(ready) || ready > 1) return std::nullopt;
            m.ready = ready == 1;
            out = m;
            break;
        }
        case MessageType::Roster: {
            RosterMessage m;
            std::uint8_t count = 0;
            // An accepted roster has at least one entry, and you is a valid index into it.
            if (!r.U8(m.you) || !r.U8(count) || count == 0 || count > kMaxRosterEntries || m.you >= count)
                return std::nullopt;
            // One bit per character id, so kMaxSnapshotCharacters must not exceed 64. Entries
            // without a character are not recorded, and any number of them may appear.
            std::uint64_t seen = 0;  // characters already named, so none is listed twice
            for (std::size_t i = 0; i < count; ++i) {
                RosterEntry e;
                std::uint8_t id, flags;
                if (!r.U8(id) || !r.U8(flags) || !r.Name(e.name, false)) return std::nullopt;
                // The host is entry 0 and only entry 0.
                if ((flags & ~3) != 0 || ((flags & 2) != 0) != (i == 0)) return std::nullopt;
                if (id != kNoCharacter) {
                    if (id >= kMaxSnapshotCharacters || (seen >> id & 1) != 0) return std::nullopt;
                    seen |= std::uint64_t{1} << id;
                    e.characterId = id;
                }
                e.ready = flags & 1;
                e.isHost = i == 0;
                m.entries.push_back(std::move(e));
            }
            out = std::move(m);
            break;
        }
        case MessageType::Start:
            out = StartMessage{};
            break;
        default:
            return std::nullopt;
    }
    // Trailing bytes make the whole message invalid: a Start of two bytes is refused. Input and
    // Snapshot have already checked their exact size.
    if (!r.Done()) return std::nullopt;
    return out;
}

}  // namespace jv::shooter::net
