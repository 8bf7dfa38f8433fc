#pragma once

// A player's end of a network battleground: it connects to a host, waits in
// its lobby (ready or not) until the host starts, then sends its inputs
// (every other tick, the newest few together) and shows what the host's
// snapshots say. The latest snapshot is applied as it comes; for drawing, the others are best shown a little in
// the past, between two snapshots (Interpolated), and its own character a
// little ahead: the inputs the host has not applied yet replayed on top of
// the newest snapshot (Predicted).

#include <cstdint>
#include <deque>
#include <memory>
#include <string>
#include <vector>

#include "platform/shooter/net/net_message.h"

namespace jv::shooter::net {

struct SeenCharacter {
    bool known = false;   // named by the host
    bool remote = false;  // a player, not a bot
    bool left = false;    // its player went away
    int networkId = -1;   // how kill messages name its player; -1 for a bot
    std::string name;
    CharacterState state;
};

class NetClient {
public:
    // A host that has not taken us into its lobby this long after Connect
    // (on the caller's clock) is given up.
    static constexpr double kJoinTimeout = 5.0;
    // Service() without a clock counts one frame per call.
    static constexpr double kServiceStep = 1.0 / 60.0;

    NetClient();
    ~NetClient();
    NetClient(const NetClient&) = delete;
    NetClient& operator=(const NetClient&) = delete;

    // Non-blocking: the connection is made while Service runs.
    bool Connect(const std::string& address, std::uint16_t port, const std::string& name);
    void Disconnect();
    // Reads everything waiting, without blocking; now is the caller's clock
    // in seconds (it only has to rise).
    void Service(double now);
    void Service() { Service(clock_ + kServiceStep); }
    // Stamps the next input sequence; every kInputSendInterval-th goes out
    // with the ones before it the host has not applied (up to
    // kMaxInputsPerMessage), so a lost datagram loses no input and the host
    // reads half as many. Nothing before the match has started (the first
    // snapshot).
    static constexpr std::uint32_t kInputSendInterval = 2;
    void SendInput(PlayerInput input);

    // The lobby: our ready flag (the host keeps it by our connection; one
    // set before the host has taken us in goes out as soon as it has), the
    // players waiting with the host first, and our own place among them.
    void SetReady(bool ready);
    const std::vector<RosterEntry>& roster() const { return roster_; }
    int rosterIndex() const { return rosterIndex_; }  // -1 until the host has taken us in
    bool joined() const { return rosterIndex_ >= 0; }
    bool started() const { return started_; }  // the host has started the match

    bool connected() const { return connected_; }
    bool welcomed() const { return characterId_ >= 0; }  // we have a character in the match
    bool lost() const { return lost_; }  // the host went away, turned us away or spoke garbage
    // Why the connection ended, in plain Chinese for the player; empty while
    // connected (and after our own Disconnect).
    const std::string& lostReason() const { return lostReason_; }
    int characterId() const { return characterId_; }
    int networkId() const { return networkId_; }  // how kill messages name us; -1 until welcomed
    const std::vector<SeenCharacter>& characters() const { return characters_; }
    const std::vector<KillEvent>& kills() const { return kills_; }
    bool over() const { return over_; }
    int winnerId() const { return winnerId_; }
    const std::string& winnerName() const { return winnerName_; }
    std::uint32_t snapshotTick() const { return snapshotTick_; }
    std::uint32_t ackSequence() const { return ackSequence_; }
    std::uint8_t aliveCount() const { return aliveCount_; }
    // The pickups as the newest snapshot has them, in the arena's order:
    // taken (true) or there; empty before the first snapshot.
    const std::vector<bool>& pickupsTaken() const { return pickupsTaken_; }

    // The others are drawn about this far behind the newest snapshot (100 ms,
    // two of the host's snapshot intervals), so there is a snapshot on each
    // side of the drawn moment even when one is lost. The drawn moment runs
    // on with our clock, a tick a frame, and is pulled gently toward that
    // mark, so the others glide between snapshots instead of moving only
    // when one arrives; it never passes the newest, and jumps to the mark
    // when far from it (the first snapshot, a long stall).
    static constexpr double kInterpolationTicks = 6;
    double ViewTick() const { return viewTick_; }
    // A character at a host tick, between the two kept snapshots around it
    // (place and look blended; the rest from the earlier one). Before the
    // oldest kept or after the newest it holds that one: no guessing ahead.
    bool Interpolated(int id, double tick, CharacterState& out) const;

    // The collision world the prediction moves in: the same the host's match
    // uses (the arena's own boxes of the standard arena unless told).
    void UseQueries(const ArenaQueries* queries);
    // The own character as predicted from unacknowledged inputs on top of the
    // newest snapshot (false before the first snapshot).
    bool Predicted(CharacterState& out) const;
    std::size_t pendingInputs() const { return pending_.size(); }

private:
    void Handle(const Message& m);
    void AdvanceView(double elapsed);
    void Lose(const std::string& reason);
    SeenCharacter& At(int id);

    struct Impl;
    std::unique_ptr<Impl> impl_;
    std::string name_;
    bool connected_ = false, lost_ = false, over_ = false, started_ = false;
    bool wantReady_ = false, sentReady_ = false;
    std::string lostReason_;
    double clock_ = 0, connectAt_ = -1;
    double viewTick_ = 0;
    bool viewSet_ = false;
    std::vector<RosterEntry> roster_;
    int rosterIndex_ = -1;
    int characterId_ = -1, networkId_ = -1, winnerId_ = -1;
    std::string winnerName_;
    std::uint32_t sequence_ = 0, snapshotTick_ = 0, ackSequence_ = 0;
    std::uint8_t aliveCount_ = 0;
    std::vector<SeenCharacter> characters_;
    std::vector<KillEvent> kills_;
    std::vector<bool> pickupsTaken_;
    // Recent snapshots, oldest first: 250 ms at one a tick.
    static constexpr std::size_t kKeptSnapshots = 15;
    std::vector<SnapshotMessage> history_;
    // Inputs sent and not yet applied by the host, as the host reads them
    // (through the wire's rounding); two seconds at most.
    static constexpr std::size_t kMaxPending = 120;
    std::deque<PlayerInput> pending_;
};

}  // namespace jv::shooter::net
