/*
 * Checks the wire codec by encoding messages, decoding the bytes again and comparing, with no
 * network involved. Sample builders supply valid messages; the round-trip, input cap, size budget
 * and stamping tests run on them or on ones built in place. The refusal test then damages valid
 * bytes at fixed offsets, or writes bytes by hand where the encoder would not produce them. Those
 * offsets follow from the sample contents, so changing a name, a character count or a pickup count
 * in a builder moves the bytes the refusal cases aim at.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "platform/shooter/net/net_message.h"

namespace jv::shooter::net {
namespace {

using Bytes = std::vector<std::uint8_t>;

// Hands over exactly the vector's bytes, so the size given to the decoder is the whole message and
// both a missing and a surplus byte can be noticed.
std::optional<Message> DecodeBytes(const Bytes& b) { return Decode(b.data(), b.size()); }

// The refusal test depends on this shape: three characters of 17 bytes after 11 header bytes put
// the pickup count at 11 + 51 = 62, its two bytes of bits at 63 and 64, and the fall speed in the
// last two bytes.
SnapshotMessage ThreeCharacters() {
    SnapshotMessage s;
    s.tick = 600;
    s.ackSequence = 599;
    for (int i = 0; i < 3; ++i) {
        CharacterState c;
        // Ids 0, 2 and 4: ascending as the decoder demands, but with gaps, so an id cannot be
        // mistaken for a position in the list.
        c.id = static_cast<std::uint8_t>(i * 2);
        c.alive = i != 1;
        // Negative and fractional metres exercise sign and rounding: in 1 cm steps the first
        // character's x is -1234 and z is 3999.
        c.feet = {-12.34f + i, 0.5f, 39.99f};
        c.yaw = 271.5f;
        c.pitch = -33.3f;
        c.health = static_cast<std::uint16_t>(100 - i);
        c.magazine = 30;
        c.carried = 90;
        s.characters.push_back(c);
    }
    // Agrees with the alive flags above, where only the middle character is dead; the refusal test
    // writes 3 here and expects the message to be turned down.
    s.aliveCount = 2;
    // Ten pickup spots, the second and the tenth taken: two bytes of bits.
    s.pickupsTaken.assign(10, false);
    // Index 9 lies in the second byte of bits, so a codec that handled only the first eight spots
    // would lose it.
    s.pickupsTaken[1] = s.pickupsTaken[9] = true;
    return s;
}

// The host (ready, no character yet) and one player who has one.
RosterMessage TwoWaiting() {
    // The leading 1 is the receiver's own index in the list. The host's -1 travels as 0xff, and
    // its six-byte name makes the second entry start at 3 + 3 + 6 = 12.
    return {1, {{-1, "房主", true, true}, {3, "小星", false, false}}};
}

// One sample or more of each message kind. The input message has to stay at index 1, because other
// tests fetch it by that position and std::get throws if another kind sits there.
std::vector<Message> EveryKind() {
    PlayerInput in;
    in.sequence = 77;
    in.moveX = -1;
    in.moveZ = 0.5f;
    in.yaw = -90;  // travels as 270
    in.pitch = 45.25f;
    in.fire = in.crouch = true;
    PlayerInput before;
    // Must be exactly one below the newest: only the newest sequence and a count travel, and the
    // decoder counts back from them, here 77 and then 76.
    before.sequence = 76;
    before.jump = true;
    return {HelloMessage{kProtocolVersion, "小星"}, InputMessage{{before, in}}, WelcomeMessage{3, 2}, ThreeCharacters(),
            JoinedMessage{4, -1, "机器人4"}, JoinedMessage{5, 2, "小月"}, LeftMessage{4}, KillEvent{2, 5, "机器人7"},
            EndMessage{1, "小星"}, EndMessage{0, ""}, AnnounceMessage{kProtocolVersion, 47778, 3, 16, "小星的游戏"},
            ReadyMessage{true}, ReadyMessage{false}, TwoWaiting(), StartMessage{}};
}

// Every kind survives the trip, within the wire's steps (1 cm, 0.01 degree,
// 1/127 of the stick).
TEST(ShooterNetMessage, EveryKindRoundTrips) {
    for (const Message& m : EveryKind()) {
        Bytes b = Encode(m);
        auto back = DecodeBytes(b);
        ASSERT_TRUE(back) << "kind " << m.index();
        ASSERT_EQ(back->index(), m.index());
        // Comparing re-encoded bytes covers all that travels without a tolerance per field: a
        // value already rounded to a wire step has to encode to that same step again.
        EXPECT_EQ(Encode(*back), b) << "kind " << m.index();
    }
    // Held by value on purpose: the decoded message is a temporary that dies at the end of this
    // statement, so a reference into it would dangle.
    auto inputs = std::get<InputMessage>(*DecodeBytes(Encode(EveryKind()[1]))).inputs;
    ASSERT_EQ(inputs.size(), 2u);
    EXPECT_EQ(inputs[0].sequence, 76u);
    EXPECT_TRUE(inputs[0].jump && !inputs[0].fire);
    const PlayerInput& in = inputs[1];
    EXPECT_EQ(in.sequence, 77u);
    EXPECT_NEAR(in.moveX, -1, 1e-6);
    // Half a stick is 63.5 steps of 127, so it arrives as 63/127 or 64/127, about 0.004 off and
    // well inside one step.
    EXPECT_NEAR(in.moveZ, 0.5f, 1.0f / 127);
    EXPECT_NEAR(in.yaw, 270, 0.01);
    // Rounding to the nearest 0.01 degree is off by at most 0.005; the bound leaves a little room
    // for float error. The position checks below use the same margin in metres.
    EXPECT_NEAR(in.pitch, 45.25f, 0.006);
    EXPECT_TRUE(in.fire && in.crouch && !in.reload && !in.jump);
    auto s = std::get<SnapshotMessage>(*DecodeBytes(Encode(ThreeCharacters())));
    ASSERT_EQ(s.characters.size(), 3u);
    EXPECT_NEAR(s.characters[0].feet.x, -12.34f, 0.006);
    EXPECT_NEAR(s.characters[2].feet.z, 39.99f, 0.006);
    EXPECT_NEAR(s.characters[1].yaw, 271.5f, 0.01);
    EXPECT_FALSE(s.characters[1].alive);
    EXPECT_EQ(s.characters[2].health, 98);
    EXPECT_EQ(s.pickupsTaken, ThreeCharacters().pickupsTaken);
    // Sizes around the byte edges: no bits at all, one bit, a byte exactly full, one bit into a
    // second byte, and eight full bytes.
    for (std::size_t n : {0u, 1u, 8u, 9u, 64u}) {
        SnapshotMessage p;
        p.pickupsTaken.assign(n, true);
        auto back = DecodeBytes(Encode(p));
        ASSERT_TRUE(back) << n << " pickups";
        EXPECT_EQ(std::get<SnapshotMessage>(*back).pickupsTaken, p.pickupsTaken) << n << " pickups";
    }
}

// More inputs than a message carries: the newest go, with their sequences.
TEST(ShooterNetMessage, AnInputMessageKeepsTheNewestInputs) {
    InputMessage m;
    for (std::uint32_t seq = 1; seq <= 6; ++seq) {
        PlayerInput in;
        in.sequence = seq;
        // The yaw repeats the sequence, so the check below notices if an input is paired with
        // another one's number.
        in.yaw = static_cast<float>(seq);
        m.inputs.push_back(in);
    }
    auto back = DecodeBytes(Encode(m));
    ASSERT_TRUE(back);
    const auto& got = std::get<InputMessage>(*back).inputs;
    ASSERT_EQ(got.size(), kMaxInputsPerMessage);
    for (std::size_t i = 0; i < got.size(); ++i) {
        // Six are sent and the first to arrive is 3, so the two oldest were dropped and the
        // expected cap is four. Changing the cap means changing this 3 as well.
        EXPECT_EQ(got[i].sequence, 3 + i);
        EXPECT_NEAR(got[i].yaw, 3.0f + static_cast<float>(i), 0.01);
    }
    EXPECT_FALSE(DecodeBytes(Encode(InputMessage{})));  // nothing to say is refused
}

// A full arena's snapshot fits a datagram; the largest one the codec will
// write stays under the budget too.
TEST(ShooterNetMessage, SnapshotsStayUnderTheDatagramBudget) {
    SnapshotMessage s;
    // More characters than a snapshot may carry, so the encoder has to cut the list and still
    // write something the decoder accepts.
    for (int i = 0; i < 100; ++i) {
        CharacterState c;
        c.id = static_cast<std::uint8_t>(i);
        s.characters.push_back(c);
    }
    s.aliveCount = 100;
    Bytes b = Encode(s);
    EXPECT_LE(b.size(), kMaxMessageBytes);
    auto back = DecodeBytes(b);
    ASSERT_TRUE(back);
    EXPECT_EQ(std::get<SnapshotMessage>(*back).characters.size(), kMaxSnapshotCharacters);
    // Both lists are now over their caps at once, which gives the largest snapshot. With 64
    // characters and 64 pickups that would be 11 + 1088 + 1 + 8 + 2 = 1110 bytes.
    s.pickupsTaken.assign(100, true);  // the pickups are capped likewise
    b = Encode(s);
    EXPECT_LE(b.size(), kMaxMessageBytes);
    back = DecodeBytes(b);
    ASSERT_TRUE(back);
    EXPECT_EQ(std::get<SnapshotMessage>(*back).pickupsTaken.size(), kMaxPickups);
    s.characters.resize(21);
    s.aliveCount = 21;
    s.pickupsTaken.assign(12, false);
    // The terms are the header, 17 bytes per character, a pickup count with two bytes for 12 bits,
    // and the fall speed.
    EXPECT_EQ(Encode(s).size(), 11u + 21u * 17u + 3u + 2u);  // 373 bytes for the standard 21 and 12 pickups
}

// A snapshot encoded once and stamped for each receiver is exactly what
// encoding it for that receiver gives; anything else is left alone.
TEST(ShooterNetMessage, AStampedSnapshotIsTheReceiversOwn) {
    SnapshotMessage s = ThreeCharacters();
    Bytes shared = Encode(s);
    EXPECT_EQ(shared, Encode(Message{s}));
    // The third acknowledgement has four different bytes, so a swapped or missed byte shows. The
    // last fall speed is beyond what travels and must be clamped to -320 by stamping and encoding
    // alike.
    for (auto [ack, fall] : {std::pair{0u, 0.0f}, {7u, -3.21f}, {0xfedcba98u, 5.0f}, {1u, -1000.0f}}) {
        s.ackSequence = ack;
        s.fallSpeed = fall;
        // The same buffer is stamped again on each pass, so a stamp must fully overwrite the one
        // before it.
        StampReceiver(shared, ack, fall);
        EXPECT_EQ(shared, Encode(s)) << ack;
        auto back = DecodeBytes(shared);
        ASSERT_TRUE(back);
        EXPECT_EQ(std::get<SnapshotMessage>(*back).ackSequence, ack);
        EXPECT_NEAR(std::get<SnapshotMessage>(*back).fallSpeed, std::max(fall, -320.0f), 0.006);
    }
    Bytes hello = Encode(HelloMessage{kProtocolVersion, "小星"});
    const Bytes before = hello;
    StampReceiver(hello, 5, 1);
    EXPECT_EQ(hello, before);
}

// Works on its own copy, so calls can be nested and the valid original serves many cases. The
// index is not checked and must lie inside the message.
Bytes With(Bytes b, std::size_t at, std::uint8_t v) {
    b[at] = v;
    return b;
}

Bytes Cat(Bytes a, const Bytes& b) {
    a.insert(a.end(), b.begin(), b.end());
    return a;
}

// Writes type, leading fields, a one-byte length and the name as given. Going through the encoder
// would clean the bad names before the decoder saw them. The length byte limits names to 255
// bytes.
Bytes Named(std::uint8_t type, const Bytes& head, const std::string& name) {
    Bytes b{type};
    b.insert(b.end(), head.begin(), head.end());
    b.push_back(static_cast<std::uint8_t>(name.size()));
    b.insert(b.end(), name.begin(), name.end());
    return b;
}

// A roster of n players of one name written by hand, the host first and
// nobody with a character yet.
Bytes RosterBytes(std::size_t n, std::uint8_t you = 0, const std::string& name = "a") {
    // Starts with type, receiver index and count. Each entry is then a character byte, flags, name
    // length and name; flag 2 marks the host and goes to the first entry only.
    Bytes b{11, you, static_cast<std::uint8_t>(n)};
    for (std::size_t i = 0; i < n; ++i) {
        b.insert(b.end(), {0xff, static_cast<std::uint8_t>(i == 0 ? 2 : 0), static_cast<std::uint8_t>(name.size())});
        b.insert(b.end(), name.begin(), name.end());
    }
    return b;
}

// Each case should be wrong in one respect only, with lengths and other fields kept valid, or it
// would be refused for a different reason and prove nothing about the rule it names.
TEST(ShooterNetMessage, BrokenMessagesAreRefused) {
    const Bytes input = Encode(EveryKind()[1]);
    const Bytes snap = Encode(ThreeCharacters());
    // Roster layout: you, count, then per entry its character (0xff: none
    // yet), flags (ready, host) and name; the second entry starts at 12.
    const Bytes roster = Encode(TwoWaiting());
    // Shows that the handwritten layout is accepted at the cap, so the refusal with one entry more
    // is down to the count alone.
    ASSERT_TRUE(DecodeBytes(RosterBytes(kMaxRosterEntries)));
    // Snapshot layout: 11 header bytes, then 17 per character (id, flags,
    // x, y, z, yaw, pitch, health, magazine, carried).
    struct Case {
        const char* what;
        Bytes bytes;
    } cases[] = {
        {"empty", {}},
        {"no such type", {0}},
        {"type past the last", {13, 0, 0}},
        {"type 255", {255}},
        // Input layout: newest sequence, count, then 7 bytes per input
        // (sticks, yaw, pitch, buttons) oldest first from byte 6.
        {"input stick at -128", With(input, 6, 0x80)},
        {"input unknown button bit", With(input, 12, 0x10)},
        {"input the newest one's stick at -128", With(input, 14, 0x80)},
        {"input the newest one's unknown button bit", With(input, 19, 0x10)},
        {"input pitch past 90", [&] {
             Bytes b = input;
             // Low byte first: 0x29 then 0x23 is 0x2329, or 9001, one step above the limit of
             // 9000.
             b[10] = 0x29;  // 9001 centidegrees
             b[11] = 0x23;
             return b;
         }()},
        {"input one byte long", Cat(input, {0})},
        {"input carrying none", {2, 5, 0, 0, 0, 0}},
        {"input carrying more than the cap", [] {
             // Newest sequence 9 is high enough that counting back over the inputs stays above 0,
             // and the body has the matching length, so only the count is at fault.
             Bytes b{2, 9, 0, 0, 0, static_cast<std::uint8_t>(kMaxInputsPerMessage + 1)};
             b.resize(b.size() + 7 * (kMaxInputsPerMessage + 1), 0);
             return b;
         }()},
        {"input count above what follows", With(input, 5, 3)},
        {"input count below what follows", With(input, 5, 1)},
        {"input sequences from before the first", With(With(input, 1, 1), 2, 0)},
        {"hello from another version", Named(1, {static_cast<std::uint8_t>(kProtocolVersion + 1)}, "小星")},
        {"hello without a name", Named(1, {kProtocolVersion}, "")},
        {"hello with a control character", Named(1, {kProtocolVersion}, "a\x01")},
        {"hello with a line break", Named(1, {kProtocolVersion}, "a\nb")},
        {"hello with markup", Named(1, {kProtocolVersion}, "<b>x</b>")},
        {"hello with a stray byte", Named(1, {kProtocolVersion}, "\xff")},
        {"hello with an overlong slash", Named(1, {kProtocolVersion}, "\xc0\xaf")},
        {"hello with a surrogate", Named(1, {kProtocolVersion}, "\xed\xa0\x80")},
        {"hello cut inside a character", Named(1, {kProtocolVersion}, std::string("小星").substr(0, 4))},
        {"hello name 33 bytes", Named(1, {kProtocolVersion}, std::string(33, 'a'))},
        {"hello name longer than the packet", {1, kProtocolVersion, 10, 'a', 'b'}},
        {"welcome id past the arena", {3, 64, 1}},
        {"welcome as the host's own player", {3, 5, 0}},
        {"welcome network id past the roster", {3, 5, 32}},
        {"snapshot count past the cap", With(snap, 10, 65)},
        {"snapshot count above what follows", With(snap, 10, 4)},
        {"snapshot alive count wrong", With(snap, 9, 3)},
        {"snapshot a character twice", With(snap, 11 + 17, 0)},
        {"snapshot ids out of order", With(With(snap, 11 + 17, 5), 11 + 34, 4)},
        {"snapshot unknown state bit", With(snap, 12, 0x21)},
        {"snapshot position past the field", With(With(snap, 11 + 4, 0x10), 11 + 5, 0x7d)},  // 32016 cm
        {"snapshot health past the cap", With(With(snap, 11 + 12, 0x11), 11 + 13, 0x27)},  // 10001
        {"snapshot pitch past 90", With(With(snap, 11 + 10, 0x29), 11 + 11, 0x23)},
        {"joined by network id -2", Named(5, {3, 0xfe, 0xff}, "机器人")},
        {"joined by network id 1024", Named(5, {3, 0x00, 0x04}, "小星")},
        {"joined without a name", Named(5, {3, 0, 0}, "")},
        {"left id past the arena", {6, 200}},
        {"kill by killer -2", Named(7, {0xfe, 0xff, 0, 0}, "小星")},
        {"kill by killer 1024", Named(7, {0x00, 0x04, 0, 0}, "小星")},
        {"end with a broken name", Named(8, {1}, "\x80")},
        {"announce of game port 0", Named(9, {kProtocolVersion, 0, 0, 1, 4}, "小星")},
        {"announce with more players than seats", Named(9, {kProtocolVersion, 1, 0, 5, 4}, "小星")},
        {"announce with no seats", Named(9, {kProtocolVersion, 1, 0, 0, 0}, "小星")},
        // Then the pickups: their count at 62, two bytes of bits.
        {"snapshot pickups past the cap", [&] {
             // Keeps the header and the characters, then writes a new count, nine bytes of bits
             // and the two fall speed bytes. Nine bytes hold 65 bits, so the length fits a count
             // of 65.
             Bytes b(snap.begin(), snap.begin() + 62);
             b.push_back(kMaxPickups + 1);
             b.resize(b.size() + 9, 0);
             return Cat(b, {0, 0});
         }()},
        {"snapshot pickup count above what follows", With(snap, 62, 17)},
        {"snapshot pickup count below what follows", With(snap, 62, 8)},
        {"snapshot pickup bit past the last spot", With(snap, 64, 0x04)},
        {"snapshot fall speed past the cap", With(With(snap, snap.size() - 2, 0x01), snap.size() - 1, 0x7d)},
        {"ready flag not 0 or 1", {10, 2}},
        {"roster of nobody", {11, 0, 0}},
        {"roster past the cap", RosterBytes(kMaxRosterEntries + 1)},
        {"roster count above what follows", With(roster, 2, 3)},
        {"roster receiver past the end", With(roster, 1, 2)},
        {"roster without the host first", With(roster, 4, 1)},
        {"roster with a second host", With(roster, 13, 2)},
        {"roster unknown flag bit", With(roster, 13, 4)},
        {"roster character past the arena", With(roster, 12, 64)},
        {"roster a character twice", With(roster, 3, 3)},
        {"roster entry without a name", RosterBytes(2, 1, "")},
        {"roster name with markup", RosterBytes(2, 1, "<i>")},
        {"bigger than a datagram", Bytes(kMaxMessageBytes + 1, 4)},
    };
    for (const Case& c : cases) EXPECT_FALSE(DecodeBytes(c.bytes)) << c.what;
    // Every valid message cut short anywhere, or with a byte too many.
    for (const Message& m : EveryKind()) {
        Bytes b = Encode(m);
        // Tries each proper prefix, from nothing up to one byte short, so a length check missing
        // after any field would show as an accepted message or a read past the end.
        for (std::size_t n = 0; n < b.size(); ++n)
            EXPECT_FALSE(Decode(b.data(), n)) << "kind " << m.index() << " cut to " << n;
        EXPECT_FALSE(DecodeBytes(Cat(b, {0}))) << "kind " << m.index() << " with a byte more";
    }
    // A null pointer with a nonzero length has to be refused before anything is read.
    EXPECT_FALSE(Decode(nullptr, 4));
}

// Names go out shown as plain text: the encoder cuts a long one at a
// character boundary and drops what a receiver would refuse.
TEST(ShooterNetMessage, NamesAreCleanedBeforeTheyTravel) {
    std::string longName;
    for (int i = 0; i < 20; ++i) longName += "星";
    std::string cut = CleanName(longName);
    EXPECT_EQ(cut.size(), 30u);  // ten three-byte characters; the eleventh would pass 32
    EXPECT_TRUE(ValidName(cut));
    // Characters are dropped one by one, not as whole tags: the angle brackets go but the b
    // between them stays.
    EXPECT_EQ(CleanName("a\x01<b>\xff\n"), "ab");
    auto hello = DecodeBytes(Encode(HelloMessage{kProtocolVersion, longName + "\x01"}));
    ASSERT_TRUE(hello);
    EXPECT_EQ(std::get<HelloMessage>(*hello).name, cut);
    // Non-finite floats from a broken device travel as something sane.
    PlayerInput in;
    // Sequences start at 1; left at 0, the input itself could be refused and the float checks
    // would never run.
    in.sequence = 1;
    // Converting a NaN or an infinity to an integer is undefined in C++, so the encoder has to
    // replace them first, here with 0. The pitch is finite but far out of range and is clamped to
    // -90 instead.
    in.moveX = NAN;
    in.yaw = INFINITY;
    in.pitch = -1e9f;
    auto back = DecodeBytes(Encode(InputMessage{{in}}));
    ASSERT_TRUE(back);
    const PlayerInput& got = std::get<InputMessage>(*back).inputs.at(0);
    EXPECT_EQ(got.moveX, 0);
    EXPECT_EQ(got.yaw, 0);
    EXPECT_EQ(got.pitch, -90);
}

}  // namespace
}  // namespace jv::shooter::net
