/*
 * Checks the byte format of the lobby's messages with no sockets or server involved. Typed
 * messages go through EncodeLobby and back through DecodeLobby, first as plain round trips, then
 * with out-of-range fields, then as a list long enough to need paging. The last test works the
 * other way: it takes encoded messages that decode, changes a few bytes with small copy-and-edit
 * helpers, and expects nothing back. Those edits address bytes by fixed offsets, so a change to
 * the field order or widths means updating the offsets too.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/shooter/net/lobby_message.h"
#include "platform/shooter/net/net_message.h"

namespace jv::shooter::net {
namespace {

using Bytes = std::vector<std::uint8_t>;

std::optional<LobbyMessage> DecodeBytes(const Bytes& b) { return DecodeLobby(b.data(), b.size()); }

// Pages count from 0, so page 1 of 3 is a middle page.
LobbyList TwoGames() {
    LobbyList l;
    l.page = 1;
    l.pages = 3;
    // An address holds its first octet in the top byte: 0xc0a80105 is c0.a8.01.05, or 192.168.1.5.
    // The second game has 0 players, which must still decode.
    l.games = {{0x7f000001, 47778, 3, 16, "小星的游戏"}, {0xc0a80105, 9000, 0, 2, "Bob"}};
    return l;
}

TEST(LobbyMessage, EveryKindRoundTrips) {
    const std::vector<LobbyMessage> kinds = {LobbyRegister{47778, 3, 16, "小星"}, LobbyUnregister{}, LobbyHeartbeat{},
                                             LobbyListRequest{}, LobbyAck{true}, LobbyAck{false}, TwoGames(),
                                             LobbyList{}};
    for (const LobbyMessage& m : kinds) {
        Bytes b = EncodeLobby(m);
        auto back = DecodeBytes(b);
        ASSERT_TRUE(back) << "kind " << m.index();
        ASSERT_EQ(back->index(), m.index());
        // Comparing encoded bytes avoids a field-by-field comparison for each kind, but a field
        // the encoder left out would go unnoticed; the explicit checks below cover that for lists
        // and registrations.
        EXPECT_EQ(EncodeLobby(*back), b) << "kind " << m.index();
    }
    auto l = std::get<LobbyList>(*DecodeBytes(EncodeLobby(TwoGames())));
    EXPECT_EQ(l.page, 1);
    EXPECT_EQ(l.pages, 3);
    ASSERT_EQ(l.games.size(), 2u);
    EXPECT_EQ(Ipv4Text(l.games[0].ipv4), "127.0.0.1");
    EXPECT_EQ(Ipv4Text(l.games[1].ipv4), "192.168.1.5");
    EXPECT_EQ(l.games[1].port, 9000);
    EXPECT_EQ(l.games[0].hostName, "小星的游戏");
    auto r = std::get<LobbyRegister>(*DecodeBytes(EncodeLobby(LobbyRegister{47778, 3, 16, "小星"})));
    EXPECT_EQ(r.gamePort, 47778);
    EXPECT_EQ(r.players, 3);
    EXPECT_EQ(r.maxPlayers, 16);
}

// The encoder never writes what the decoder would refuse, except an empty name.
TEST(LobbyMessage, EncodingClampsIntoTheWireRanges) {
    // The literal is split because a hex escape takes every hex digit after it, so "\x01c" would
    // be one character.
    auto r = std::get<LobbyRegister>(*DecodeBytes(EncodeLobby(LobbyRegister{0, 200, 100, "a<b>\x01" "c"})));
    EXPECT_EQ(r.gamePort, 1);
    EXPECT_EQ(r.maxPlayers, kMaxLobbyPlayers);
    // 200 players come down to the limit that 100 places were already cut to, keeping players
    // within places.
    EXPECT_EQ(r.players, kMaxLobbyPlayers);
    EXPECT_EQ(r.hostName, "abc");
    // Both characters are stripped, leaving the empty name that the decoder refuses.
    EXPECT_FALSE(DecodeBytes(EncodeLobby(LobbyRegister{1, 1, 1, "<>"})));
}

// The longest names on a full list: every page of the reply fits one
// datagram, and the pages hold every game in order.
TEST(LobbyMessage, AFullListPagesUnderTheDatagramBudget) {
    std::vector<LobbyListEntry> games;
    // The suffix runs from 100 to 355, three digits throughout, so each name is exactly
    // kMaxNameBytes long and still distinct.
    for (int i = 0; i < 256; ++i)
        games.push_back({0xffffffffu - static_cast<std::uint32_t>(i), 65535, 64, 64,
                         std::string(kMaxNameBytes - 3, 'x') + std::to_string(100 + i)});
    std::vector<LobbyList> pages = PageLobbyList(games);
    // Division rounded up: a partly filled last page counts as a page.
    ASSERT_EQ(pages.size(), (256 + kLobbyGamesPerPage - 1) / kLobbyGamesPerPage);
    std::size_t seen = 0;
    for (const LobbyList& p : pages) {
        Bytes b = EncodeLobby(p);
        EXPECT_LE(b.size(), kMaxLobbyMessageBytes);
        auto back = DecodeBytes(b);
        ASSERT_TRUE(back);
        // seen runs on across pages, so a game lost, repeated or moved shifts the names that
        // follow.
        for (const LobbyListEntry& g : std::get<LobbyList>(*back).games) EXPECT_EQ(g.hostName, games[seen++].hostName);
    }
    EXPECT_EQ(seen, games.size());
    // No games still make one empty page, so there is a reply to send for an empty lobby.
    ASSERT_EQ(PageLobbyList({}).size(), 1u);
    EXPECT_TRUE(PageLobbyList({})[0].games.empty());
}

// These helpers take their bytes by value, so reg, list and ack stay unchanged and calls can be
// nested. An offset past the end throws here.
Bytes With(Bytes b, std::size_t at, std::uint8_t v) {
    b.at(at) = v;
    return b;
}
// Keep n within the size: a larger n would pad with zeros instead of cutting.
Bytes Cut(Bytes b, std::size_t n) {
    b.resize(n);
    return b;
}
Bytes Plus(Bytes b, Bytes more) {
    b.insert(b.end(), more.begin(), more.end());
    return b;
}

TEST(LobbyMessage, MalformedBytesAreRefusedWhole) {
    const Bytes reg = EncodeLobby(LobbyRegister{7777, 2, 8, "主机"});  // type ver port(2) players max len name
    const Bytes list = EncodeLobby(TwoGames());                          // type ver page pages count entries
    const Bytes ack = EncodeLobby(LobbyAck{true});
    // Type, version, two port bytes, players and places fill offsets 0 to 5. Cutting at nameLen +
    // 1 keeps the length byte, which With then sets to match the name Plus appends, so the name's
    // content is at fault and not its length.
    const std::size_t nameLen = 6;
    struct Case {
        const char* what;
        Bytes bytes;
    } cases[] = {
        {"nothing", {}},
        {"a type alone", {1}},
        {"an unknown type", {99, kLobbyVersion}},
        {"type zero", {0, kLobbyVersion}},
        {"another version", With(reg, 1, kLobbyVersion + 1)},
        {"a truncated registration", Cut(reg, reg.size() - 1)},
        {"a registration cut in its port", Cut(reg, 3)},
        {"a registration with an address written after it", Plus(reg, {10, 0, 0, 1})},
        {"game port 0", With(With(reg, 2, 0), 3, 0)},
        {"more players than places", With(reg, 4, 9)},
        {"no places", With(With(reg, 4, 0), 5, 0)},
        {"more places than a match holds", With(reg, 5, kMaxLobbyPlayers + 1)},
        {"an empty name", Plus(Cut(reg, nameLen), {0})},
        {"a name longer than it says", With(reg, nameLen, 7)},
        {"a name longer than allowed", Plus(With(Cut(reg, nameLen + 1), nameLen, 33), Bytes(33, 'a'))},
        {"markup in a name", Plus(With(Cut(reg, nameLen + 1), nameLen, 3), {'<', 'b', '>'})},
        {"a control character in a name", Plus(With(Cut(reg, nameLen + 1), nameLen, 2), {'a', '\n'})},
        {"broken UTF-8 in a name", Plus(With(Cut(reg, nameLen + 1), nameLen, 2), {0xe4, 0xb8})},
        {"an overlong UTF-8 form", Plus(With(Cut(reg, nameLen + 1), nameLen, 2), {0xc0, 0xbc})},
        {"a heartbeat with a tail", {3, kLobbyVersion, 0}},
        {"an unregister with a tail", {2, kLobbyVersion, 0}},
        {"a list request with a tail", {4, kLobbyVersion, 1}},
        {"an ack that is neither yes nor no", With(ack, 2, 2)},
        {"an ack without its answer", Cut(ack, 2)},
        {"a page past the last", With(list, 2, 3)},
        {"no pages", With(With(list, 2, 0), 3, 0)},
        {"too many pages", With(list, 3, kMaxLobbyPages + 1)},
        {"more games than a page holds", With(list, 4, kLobbyGamesPerPage + 1)},
        {"fewer games than it says", With(list, 4, 3)},
        {"more games than it says", With(list, 4, 1)},
        {"a listed game on port 0", With(With(list, 9, 0), 10, 0)},
        {"a truncated list", Cut(list, list.size() - 2)},
        {"oversized", Plus(Bytes{6, kLobbyVersion, 0, 1, 0}, Bytes(kMaxLobbyMessageBytes, 0))},
    };
    for (const Case& c : cases) EXPECT_FALSE(DecodeBytes(c.bytes)) << c.what;
    // A null pointer must be refused even when the length claims four bytes.
    EXPECT_FALSE(DecodeLobby(nullptr, 4));
    // The unchanged bytes do decode: each case above differs by its fault alone.
    EXPECT_TRUE(DecodeBytes(reg));
    EXPECT_TRUE(DecodeBytes(list));
    EXPECT_TRUE(DecodeBytes(ack));
}

}  // namespace
}  // namespace jv::shooter::net
