#pragma once

#include <array>
#include <optional>
#include <string>
#include <vector>

#include "platform/engine/math.h"
#include "platform/level/level_file.h"

namespace jv {

// A tank arena read from assets/levels/tank<N>.txt or tankdm<N>.txt. The
// [grid] section draws the arena one character per cell, top row first:
//
//   #  wall                       H  hazard block (a bullet breaks it)
//   T  turret that turns to the nearest tank
//   > < ^ v  turret that fires one way
//   o  drop marker: a plane passing over it drops a bonus box just after
//   1 2 3 4  spawn of seat Red, Blue, Green, Yellow
//   a b c d  spawn light 0 to 3 (deathmatch arenas only)
//   .  floor
//
// A classic arena also has a [planes] section with exactly two lines
// "from left|right ROW" or "from top|bottom COLUMN" (counted from 1 at the
// top-left); every drop marker lies on a plane's path. A deathmatch arena
// has no planes and no drop markers, and all four lights.
//
// A capture-the-flag arena (tankflag<N>.txt) has neither planes nor turrets;
// its grid has instead:
//
//   R B  the red and the blue flag, each standing on its team's base
//   a-f  door 0 to 5 (red side a b c, blue side d e f), its light beside it
//   1-6  the spawn point behind door 0 to 5
enum class TankArena { Classic, Deathmatch, Flag };

struct TankLevel {
    static constexpr float kCell = 0.6f;  // world units per grid cell
    static constexpr int kMinWidth = 8, kMaxWidth = 32;  // 32 x 0.6 fills the 19.2-unit field
    static constexpr int kMinHeight = 6, kMaxHeight = 18;

    struct Block {
        Vector2 centre;
        Vector2 size;
    };
    struct Turret {
        Vector2 at;
        float angle = 0;        // degrees, the way a fixed turret fires
        bool tracking = false;  // turns to the nearest tank
    };
    struct Flight {
        Vector2 start;
        float heading = 0;  // degrees
    };

    int width = 0, height = 0;  // in cells
    std::vector<std::string> grid;
    std::vector<Block> walls;  // runs of '#' along a row, one block each
    std::vector<Vector2> hazards;
    std::vector<Turret> turrets;
    std::vector<Vector2> drops;
    std::array<Vector2, 4> spawns{};
    std::array<Vector2, 4> lights{};  // deathmatch only
    std::vector<Flight> planes;       // classic only: two
    std::vector<Block> finishes;      // where planes leave: one strip beyond each side
    // Capture the flag only.
    static constexpr int kDoors = 6;
    std::array<Vector2, kDoors> doors{};        // by door index
    std::array<Vector2, kDoors> doorSpawns{};   // behind each door
    std::array<Vector2, 2> flags{};             // red (0) and blue (1), on their bases

    // The centre of a cell (column c, row r, both from 0 at the top-left).
    Vector2 CellCentre(int c, int r) const;
    Vector2 Size() const { return {width * kCell, height * kCell}; }

    // Reads an arena; on failure returns nothing and sets error to
    // "file:line: reason".
    static std::optional<TankLevel> Parse(const LevelFile& file, bool deathmatch, std::string& error);
    static std::optional<TankLevel> Parse(const std::string& name, const std::string& text, bool deathmatch,
                                          std::string& error);
    static std::optional<TankLevel> Load(const std::string& assetPath, bool deathmatch, std::string& error);
    static std::optional<TankLevel> Parse(const LevelFile& file, TankArena kind, std::string& error);
    static std::optional<TankLevel> Parse(const std::string& name, const std::string& text, TankArena kind,
                                          std::string& error);
    static std::optional<TankLevel> Load(const std::string& assetPath, TankArena kind, std::string& error);
};

}  // namespace jv
