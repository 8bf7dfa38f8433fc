#pragma once

#include <optional>
#include <string>
#include <vector>

#include "platform/engine/math.h"
#include "platform/level/level_file.h"

namespace jv {

// A run course as its level file describes it:
//
//   [view]
//   start 0 0          // where the view starts (x y)
//   end 120 0          // where it stops scrolling
//   movespeed 4.2      // scrolling speed, units per second
//   spawn -3 -2.6      // the Red runner; the others stand 0.9 apart behind it
//   [pieces]
//   floor 60 -3.5 130 1      // KIND centre-x centre-y width height
//   saw 30 -2.4 0.6 240      // saw x y radius degrees-per-second
//   finish 128               // the finish line's x
//   [mover]                  // one section per moving obstacle
//   body saw 0.5 300         // or: body block W H TAG
//   speed 3
//   point 40 -2              // two or more, visited in order, looping
//   point 40 2
//   trigger 36 0 2 8         // a runner entering it starts the mover
struct RunPiece {
    enum class Kind { Ground, Ground2, Ground3, Spikes, Deadly, Track, Box, Hazard, Boost, Hole, Saw };
    Kind kind = Kind::Ground;
    Vector2 centre;
    Vector2 size;       // boxes
    float radius = 0;   // saws
    float spin = 0;     // saws, degrees per second
    int line = 0;
};

struct RunMover {
    bool saw = true;
    Vector2 size;        // block
    float radius = 0;    // saw
    float spin = 0;
    std::string tag;     // block: what it is to a runner
    float speed = 0;
    std::vector<Vector2> points;
    Vector2 triggerCentre, triggerSize;
    int line = 0;
};

struct RunLevel {
    Vector2 start, end, spawn;
    float movespeed = 0;
    float finishX = 0;
    std::vector<RunPiece> pieces;
    std::vector<RunMover> movers;
};

// Rejects a malformed file with "file:line: reason".
std::optional<RunLevel> ParseRunLevel(const LevelFile& file, std::string& error);
std::optional<RunLevel> ParseRunLevel(const std::string& name, const std::string& text, std::string& error);
// "levels/run1.txt" and friends, compiled into the program.
std::optional<RunLevel> LoadRunLevel(const std::string& assetPath, std::string& error);

// Tags a mover block may carry.
bool IsRunMoverTag(const std::string& tag);

}  // namespace jv
