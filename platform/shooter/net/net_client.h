#pragma once

// A player's end of a network battleground: it connects to a host, sends
// its inputs every tick and shows what the host's snapshots say. The latest
// snapshot is applied as it comes; for drawing, the others are best shown a
// little in the past, between two snapshots (Interpolated). Its own
// character is not predicted yet.

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "platform/shooter/net/net_message.h"

namespace jv::shooter::net {

struct SeenCharacter {
    bool known = false;   // named by the host
    bool remote = false;  // a player, not a bot
    bool left = false;    // its player went away
    std::string name;
    CharacterState state;
};

class NetClient {
public:
    NetClient();
    ~NetClient();
    NetClient(const NetClient&) = delete;
    NetClient& operator=(const NetClient&) = delete;

    bool Connect(const std::string& address, std::uint16_t port, const std::string& name);
    void Disconnect();
    // Reads everything waiting, without blocking.
    void Service();
    // Stamps the next input sequence and sends it; nothing before the match
    // has started (the first snapshot).
    void SendInput(PlayerInput input);

    bool connected() const { return connected_; }
    bool welcomed() const { return characterId_ >= 0; }
    bool lost() const { return lost_; }  // the host went away or spoke garbage
    int characterId() const { return characterId_; }
    const std::vector<SeenCharacter>& characters() const { return characters_; }
    const std::vector<KillEvent>& kills() const { return kills_; }
    bool over() const { return over_; }
    int winnerId() const { return winnerId_; }
    const std::string& winnerName() const { return winnerName_; }
    std::uint32_t snapshotTick() const { return snapshotTick_; }
    std::uint32_t ackSequence() const { return ackSequence_; }
    std::uint8_t aliveCount() const { return aliveCount_; }

    // The others are drawn this far behind the newest snapshot (100 ms), so
    // there is nearly always a snapshot on each side of the drawn moment.
    static constexpr double kInterpolationTicks = 6;
    double ViewTick() const { return snapshotTick_ - kInterpolationTicks; }
    // A character at a host tick, between the two kept snapshots around it
    // (place and look blended; the rest from the earlier one). Before the
    // oldest kept or after the newest it holds that one: no guessing ahead.
    bool Interpolated(int id, double tick, CharacterState& out) const;

private:
    void Handle(const Message& m);
    SeenCharacter& At(int id);

    struct Impl;
    std::unique_ptr<Impl> impl_;
    std::string name_;
    bool connected_ = false, lost_ = false, over_ = false;
    int characterId_ = -1, winnerId_ = -1;
    std::string winnerName_;
    std::uint32_t sequence_ = 0, snapshotTick_ = 0, ackSequence_ = 0;
    std::uint8_t aliveCount_ = 0;
    std::vector<SeenCharacter> characters_;
    std::vector<KillEvent> kills_;
    // Recent snapshots, oldest first: 250 ms at one a tick.
    static constexpr std::size_t kKeptSnapshots = 15;
    std::vector<SnapshotMessage> history_;
};

}  // namespace jv::shooter::net
