#pragma once

// Bots that play a match like players: they fill the same PlayerInput a
// player's device fills. They roam the arena on a walkable grid built from
// its boxes, turn toward what they hear or see, shoot with a human reaction
// time and aim error, take cover when hurt or reloading, and go for the
// ammunition and health lying about when short of them.

#include <cstdint>
#include <vector>

#include "platform/shooter/match.h"

namespace jv::shooter {

// A coarse walkable grid over the arena (1 m cells), built once at load.
class WalkGrid {
public:
    explicit WalkGrid(const Arena& arena, float cell = 1.0f);
    bool Walkable(int cx, int cz) const;
    bool CellOf(Vector3 p, int& cx, int& cz) const;
    Vector3 Centre(int cx, int cz) const;
    // A* over 8 neighbours; the path runs from the cell after start to goal.
    bool FindPath(Vector3 from, Vector3 to, std::vector<Vector3>& path);
    // The walkable cell nearest to p (searching outward a few rings).
    bool NearestWalkable(Vector3 p, int& cx, int& cz) const;
    int size() const { return n_; }

private:
    float cell_, origin_;
    int n_;
    std::vector<std::uint8_t> blocked_;
    // Search scratch, reused across queries.
    std::vector<float> g_;
    std::vector<int> from_;
    std::vector<std::uint32_t> stamp_;
    std::uint32_t search_ = 0;
};

struct BotBrain {
    int id = -1;
    int target = -1;         // character it is fighting
    double seenAt = -100;    // when the target came into view
    double lastSeen = -100;  // when it was last seen
    Vector3 lastKnown;
    float reaction = 0.4f;   // seconds from first sight to the first shot
    float aimErrYaw = 0, aimErrPitch = 0;
    double aimErrAt = -100;
    std::vector<Vector3> path;
    size_t pathIndex = 0;
    Vector3 goal;
    double goalUntil = 0;    // a cover or roam goal lasts until then
    double stuckCheckAt = 0;
    Vector3 stuckFrom;
    bool inCover = false;
    float yaw = 0, pitch = 0;
};

class BotDriver {
public:
    explicit BotDriver(const Arena& arena) : grid_(arena) {}
    void Add(int characterId);
    // Fills every bot's input for the coming tick.
    void Drive(Match& match);
    const std::vector<BotBrain>& brains() const { return brains_; }
    std::uint64_t perceptionRays() const { return rays_; }

private:
    void Perceive(Match& match, BotBrain& b);
    void Think(Match& match, BotBrain& b, PlayerInput& in);
    void SetGoal(Match& match, BotBrain& b, Vector3 goal, double until);
    bool FindCover(Match& match, BotBrain& b, Vector3 threat);
    void Steer(Match& match, BotBrain& b, PlayerInput& in, float& moveYaw, bool& moving);

    WalkGrid grid_;
    std::vector<BotBrain> brains_;
    std::uint64_t rays_ = 0;
    int pathsThisTick_ = 0;
};

}  // namespace jv::shooter
