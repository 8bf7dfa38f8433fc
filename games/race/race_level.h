#pragma once

#include <array>
#include <optional>
#include <string>
#include <vector>

#include "platform/engine/math.h"
#include "platform/level/level_file.h"

namespace jv {

// A race track read from assets/levels/race<N>.txt. Sections:
//
//   [road]    width W, then "point x y" lines: the road's centre line, a
//             closed loop drawn W units wide (the tarmac the player sees)
//   [wall]    "point x y" lines: one closed chain of wall; as many
//             sections as the track has walls (outer edge, islands, barrels)
//   [areas]   "gate NAME x1 y1 x2 y2": a strip across the road from the
//             first point to the second; NAME is Track1, Track2, Track3 or
//             Finish, each exactly once
//   [boosts]  "pad x y angle": a boost pad, angle the way it points (optional)
//   [path]    "point x y" lines: the closed line the bots drive, from its
//             first point on; it must cross every gate
//   [starts]  "slot x y angle": four start slots in seat order, angle the
//             heading in degrees (0 along +x)
//
// Coordinates are world units with the origin at the screen centre.
struct RaceLevel {
    static constexpr float kGateDepth = 0.5f;   // a car at full speed spends several steps in it
    static constexpr float kPadLength = 1.2f;   // along the pad's angle
    static constexpr float kPadWidth = 0.9f;
    static constexpr float kMaxCoordinate = 20;  // anything further is a typo, not a track
    static constexpr float kMinRoadWidth = 0.8f, kMaxRoadWidth = 6;
    static constexpr int kMaxWaypoints = 2000;

    struct Gate {
        std::string tag;
        Vector2 a, b;
        Vector2 Centre() const { return (a + b) * 0.5f; }
        float Length() const { return Vector2::Distance(a, b); }
        float Angle() const;  // degrees, from a to b
    };
    struct Placed {
        Vector2 at;
        float angle = 0;  // degrees
    };

    float roadWidth = 0;
    std::vector<Vector2> road;
    std::vector<std::vector<Vector2>> walls;
    std::vector<Gate> gates;  // Track1, Track2, Track3, Finish, in that order
    std::vector<Placed> pads;
    std::vector<Vector2> path;
    std::array<Placed, 4> starts{};

    const Gate& GateOf(const std::string& tag) const;
    // Evenly spaced points along the closed path, as close to `spacing`
    // apart as a whole number of them allows, starting at its first point.
    std::vector<Vector2> Waypoints(float spacing) const;
    float PathLength() const;

    // On failure returns nothing and sets error to "file:line: reason".
    static std::optional<RaceLevel> Parse(const LevelFile& file, std::string& error);
    static std::optional<RaceLevel> Parse(const std::string& name, const std::string& text, std::string& error);
    static std::optional<RaceLevel> Load(const std::string& assetPath, std::string& error);
};

}  // namespace jv
