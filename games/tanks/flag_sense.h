#pragma once

#include <array>
#include <cstdint>
#include <map>
#include <optional>
#include <string>
#include <vector>

#include "games/tanks/tank_level.h"
#include "platform/engine/world.h"

namespace jv {

class FlagGameController;
class TankAI;

// What a bot knows of capture the flag, beside the match controller on the
// main camera: whether the enemy flag stands at its base (the controller's
// own flags) and the way to each flag across the arena's floor. Each
// flag's cell spreads a distance over the free cells (walls, hazard blocks
// and one-cell gaps are in the way; doors and bases are floor); a bot
// walks it downhill to the farthest cell it can reach in one straight
// drive, and drives there when its turning nose points that way. The
// bot's own rays and stuck recovery deal with what the grid does not hold
// (other tanks, broken hazard blocks). A carrier does not stop to face a
// tank beside it.
class FlagSense : public Component {
public:
    void SetArena(const TankLevel& level);

    // Where a tank of that team heads: the enemy flag while it is at its
    // base, its own base while carrying the flag, nowhere otherwise (a
    // team-mate has it: fight on). Index 0 red, 1 blue.
    std::optional<int> Target(bool red, bool carrying) const;
    // The next point to drive to from `from` towards flag `target`; nothing
    // when the arena gives no way there.
    std::optional<Vector2> NextPoint(Vector2 from, int target) const;
    // The same towards any point of the arena (a tank, say): its field is
    // spread afresh, so ask when the way is to be looked for.
    std::optional<Vector2> NextPointTo(Vector2 from, Vector2 goal) const;

    // The bot's flag move, asked every physics step: while it has a flag to
    // go for, it drives only towards it (turning until its nose points at
    // the next point) and true is returned, so the bot's wandering drives
    // stay off; false leaves the bot to its usual ways.
    bool Steer(TankAI& bot);
    // A classic match's bold bot hunting a tank: the same drives, along the
    // way to `prey`.
    bool Hunt(TankAI& bot, Vector2 prey);

    static constexpr float kAimCone = 3.0f;      // degrees either side of the next point
    static constexpr float kLongestDrive = 2.0f;  // seconds: look again at least this often
    static constexpr float kHull = 0.3f;          // clearance a straight drive needs either side

private:
    bool Free(int c, int r) const;
    // A tank of half-width kHull drives from a to b without closing on a
    // blocked cell within that width.
    bool Clear(Vector2 a, Vector2 b) const;
    int CellIndex(Vector2 p) const;
    Vector2 Centre(int index) const;
    // Distances over the free cells from cell start (-1: no way there).
    std::vector<int> Spread(int start) const;
    std::optional<Vector2> Walk(Vector2 from, const std::vector<int>& dist, Vector2 goal) const;
    // Turns the bot towards its way's next point (looked for again once it
    // moved or its target changed) and drives there when facing it.
    template <class Next>
    bool Follow(TankAI& bot, int target, Next next);

    int width_ = 0, height_ = 0;
    std::vector<char> blocked_;
    std::vector<char> besideWall_;
    std::array<std::vector<int>, 2> distance_;  // per cell, to each flag's cell; -1 no way
    std::array<Vector2, 2> flagAt_{};
    // Each bot's last point, kept while it turns on the spot.
    struct Way {
        Vector2 from;
        int target = -1;
        std::optional<Vector2> point;
    };
    std::map<std::uint32_t, Way> ways_;
    // The capture-the-flag controller beside it (none in a classic match),
    // looked for once: the scene adds it before the first bot asks.
    mutable Ref<FlagGameController> match_;
    mutable bool matchLooked_ = false;
};

}  // namespace jv
