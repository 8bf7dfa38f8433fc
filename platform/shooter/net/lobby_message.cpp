/*
 * Turns lobby messages into bytes and back, and cuts a game list into pages. EncodeLobby visits
 * the variant and appends its fields to a Writer; DecodeLobby takes the same fields in the same
 * order from a Reader and hands out a message only when the last byte has been used up. The two
 * sides treat bad values differently: encoding bends them into range, decoding refuses the whole
 * message. The layout lives in matching pairs of helpers, so a field changed on one side needs the
 * same change on the other.
 */
#include "platform/shooter/net/lobby_message.h"

#include <algorithm>

#include "platform/shooter/net/net_message.h"

namespace jv::shooter::net {
namespace {

class Writer {
public:
    void U8(std::uint8_t v) { out.push_back(v); }
    // Low byte first, whatever the machine's own order: 0x1234 goes out as 34 12. U32 builds on
    // this, so its low half leads too.
    void U16(std::uint16_t v) {
        U8(static_cast<std::uint8_t>(v));
        U8(static_cast<std::uint8_t>(v >> 8));
    }
    void U32(std::uint32_t v) {
        U16(static_cast<std::uint16_t>(v));
        U16(static_cast<std::uint16_t>(v >> 16));
    }
    // The length byte counts the cleaned name, not s, so it is taken after CleanName; one byte is
    // enough as long as a cleaned name stays within 255 bytes.
    void Name(const std::string& s) {
        std::string n = CleanName(s);
        U8(static_cast<std::uint8_t>(n.size()));
        out.insert(out.end(), n.begin(), n.end());
    }
    std::vector<std::uint8_t> out;
};

// A cursor over bytes it does not own, so the buffer must outlive it. Reads check what is left
// first and return false at the end. A failed U16 or U32 may already have consumed part of its
// bytes, so decoding has to stop at the first false.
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
    bool U32(std::uint32_t& v) {
        std::uint16_t a, b;
        if (!U16(a) || !U16(b)) return false;
        v = static_cast<std::uint32_t>(a) | static_cast<std::uint32_t>(b) << 16;
        return true;
    }
    // The length is checked against the name limit and the bytes left before anything is copied;
    // ValidName then judges the content.
    bool Name(std::string& s) {
        std::uint8_t n;
        if (!U8(n) || n > kMaxNameBytes || pos_ + n > size_) return false;
        s.assign(reinterpret_cast<const char*>(data_ + pos_), n);
        pos_ += n;
        return ValidName(s);
    }
    bool Done() const { return pos_ == size_; }

private:
    const std::uint8_t* data_;
    std::size_t size_, pos_ = 0;
};

struct Counts {
    std::uint8_t players, maxPlayers;
};
// maxPlayers is settled first because it bounds players: 70 of 100 becomes 64 of 64, and 3 of 0
// becomes 1 of 1.
Counts ClampCounts(int players, int maxPlayers) {
    const int m = std::clamp(maxPlayers, 1, kMaxLobbyPlayers);
    return {static_cast<std::uint8_t>(std::clamp(players, 0, m)), static_cast<std::uint8_t>(m)};
}
bool CountsFit(std::uint8_t players, std::uint8_t maxPlayers) {
    return maxPlayers >= 1 && maxPlayers <= kMaxLobbyPlayers && players <= maxPlayers;
}

void WriteGame(Writer& w, std::uint16_t port, std::uint8_t players, std::uint8_t maxPlayers, const std::string& name) {
    const Counts c = ClampCounts(players, maxPlayers);
    w.U16(std::max<std::uint16_t>(port, 1));
    w.U8(c.players);
    w.U8(c.maxPlayers);
    w.Name(name);
}
// The && chain fixes the read order, which has to match WriteGame field by field. The out
// parameters may be partly filled when this returns false, so the caller must not use them then.
bool ReadGame(Reader& r, std::uint16_t& port, std::uint8_t& players, std::uint8_t& maxPlayers, std::string& name) {
    return r.U16(port) && r.U8(players) && r.U8(maxPlayers) && r.Name(name) && port != 0 &&
           CountsFit(players, maxPlayers);
}

// Merges one lambda per alternative into a single overload set for std::visit. There is no
// catch-all, so a new alternative in LobbyMessage does not compile until EncodeLobby handles it.
template <class... F>
struct Visit : F... {
    using F::operator()...;
};
template <class... F>
Visit(F...) -> Visit<F...>;

}  // namespace

std::vector<std::uint8_t> EncodeLobby(const LobbyMessage& message) {
    Writer w;
    const auto type = [&](LobbyMessageType t) {
        w.U8(static_cast<std::uint8_t>(t));
        w.U8(kLobbyVersion);
    };
    std::visit(Visit{
                   [&](const LobbyRegister& m) {
                       type(LobbyMessageType::Register);
                       WriteGame(w, m.gamePort, m.players, m.maxPlayers, m.hostName);
                   },
                   [&](const LobbyUnregister&) { type(LobbyMessageType::Unregister); },
                   [&](const LobbyHeartbeat&) { type(LobbyMessageType::Heartbeat); },
                   [&](const LobbyListRequest&) { type(LobbyMessageType::ListRequest); },
                   [&](const LobbyAck& m) {
                       type(LobbyMessageType::Ack);
                       w.U8(m.listed ? 1 : 0);
                   },
                   [&](const LobbyList& m) {
                       type(LobbyMessageType::List);
                       // pages is settled before page, which it limits: 0 pages goes out as 1, and
                       // page 5 of 3 as page 2 of 3.
                       const std::uint8_t pages =
                           static_cast<std::uint8_t>(std::clamp<std::size_t>(m.pages, 1, kMaxLobbyPages));
                       w.U8(std::min<std::uint8_t>(m.page, static_cast<std::uint8_t>(pages - 1)));
                       w.U8(pages);
                       // A game takes 9 bytes plus its name, so 29 games and the 5 bytes before
                       // them make 266, which leaves room for 32 bytes of name each within the
                       // 1200.
                       const std::size_t n = std::min(m.games.size(), kLobbyGamesPerPage);
                       w.U8(static_cast<std::uint8_t>(n));
                       for (std::size_t i = 0; i < n; ++i) {
                           const LobbyListEntry& g = m.games[i];
                           w.U32(g.ipv4);
                           WriteGame(w, g.port, g.players, g.maxPlayers, g.hostName);
                       }
                   },
               },
               message);
    // A member of a local is not moved by a plain return, so without std::move the bytes would be
    // copied.
    return std::move(w.out);
}

std::optional<LobbyMessage> DecodeLobby(const std::uint8_t* data, std::size_t size) {
    if (!data || size < 2 || size > kMaxLobbyMessageBytes) return std::nullopt;
    Reader r(data, size);
    std::uint8_t type = 0, version = 0;
    // These two results can go unchecked because size is at least 2 here.
    r.U8(type);
    r.U8(version);
    if (version != kLobbyVersion) return std::nullopt;
    std::optional<LobbyMessage> out;
    // An unknown type matches no case and leaves out empty, which is refused at the end.
    switch (static_cast<LobbyMessageType>(type)) {
        case LobbyMessageType::Register: {
            LobbyRegister m;
            if (ReadGame(r, m.gamePort, m.players, m.maxPlayers, m.hostName)) out = m;
            break;
        }
        case LobbyMessageType::Unregister:
            out = LobbyUnregister{};
            break;
        case LobbyMessageType::Heartbeat:
            out = LobbyHeartbeat{};
            break;
        case LobbyMessageType::ListRequest:
            out = LobbyListRequest{};
            break;
        case LobbyMessageType::Ack: {
            std::uint8_t listed = 0;
            if (r.U8(listed) && listed <= 1) out = LobbyAck{listed == 1};
            break;
        }
        case LobbyMessageType::List: {
            LobbyList m;
            std::uint8_t count = 0;
            if (!r.U8(m.page) || !r.U8(m.pages) || !r.U8(count)) break;
            // count is bounded before the resize, so a message cannot ask for more than one page
            // of entries.
            if (m.pages == 0 || m.pages > kMaxLobbyPages || m.page >= m.pages || count > kLobbyGamesPerPage) break;
            m.games.resize(count);
            bool ok = true;
            for (LobbyListEntry& g : m.games)
                ok = ok && r.U32(g.ipv4) && ReadGame(r, g.port, g.players, g.maxPlayers, g.hostName);
            if (ok) out = std::move(m);
            break;
        }
    }
    // Leftover bytes refuse the message as well: a Heartbeat of three bytes is none.
    if (!out || !r.Done()) return std::nullopt;
    return out;
}

std::vector<LobbyList> PageLobbyList(const std::vector<LobbyListEntry>& games) {
    // Games past 29 * 64 = 1856 are left out of the reply.
    const std::size_t shown = std::min(games.size(), kLobbyGamesPerPage * kMaxLobbyPages);
    // Rounds up: 30 games give (30 + 28) / 29 = 2 pages, the second holding one game. No games
    // would give 0, hence the max.
    const std::size_t pages = std::max<std::size_t>(1, (shown + kLobbyGamesPerPage - 1) / kLobbyGamesPerPage);
    std::vector<LobbyList> out(pages);
    for (std::size_t p = 0; p < pages; ++p) {
        out[p].page = static_cast<std::uint8_t>(p);
        out[p].pages = static_cast<std::uint8_t>(pages);
        const std::size_t from = p * kLobbyGamesPerPage, to = std::min(shown, from + kLobbyGamesPerPage);
        out[p].games.assign(games.begin() + static_cast<std::ptrdiff_t>(from),
                            games.begin() + static_cast<std::ptrdiff_t>(to));
    }
    return out;
}

std::string Ipv4Text(std::uint32_t ipv4) {
    return std::to_string(ipv4 >> 24) + "." + std::to_string(ipv4 >> 16 & 0xff) + "." +
           std::to_string(ipv4 >> 8 & 0xff) + "." + std::to_string(ipv4 & 0xff);
}

}  // namespace jv::shooter::net
