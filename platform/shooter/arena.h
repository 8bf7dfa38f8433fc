#pragma once

// The shooter's arena: axis-aligned boxes (buildings, walls, crates, raised
// floors) on a flat ground at y = 0, with the two queries the match makes of
// the world: a ray cast and a capsule move. Everything the kit asks of the
// collision world goes through ArenaQueries, so the boxes can later be moved
// onto the 3D physics layer without touching the match or the bots.

#include <cstdint>
#include <string>
#include <vector>

#include "platform/engine/math.h"

namespace jv::shooter {

struct ArenaBox {
    enum class Kind { Building, Wall, Crate, Floor };
    Vector3 min, max;
    Kind kind = Kind::Crate;
};

struct RayHit {
    float distance = 0;
    Vector3 point;
    int box = -1;        // index into the arena's boxes, or -1
    int character = -1;  // set by the match when a character is hit
};

// The narrow collision interface of the kit.
class ArenaQueries {
public:
    virtual ~ArenaQueries() = default;
    // Nearest box hit along dir (unit) within maxDistance.
    virtual bool RayCast(Vector3 origin, Vector3 dir, float maxDistance, RayHit& hit) const = 0;
    // Moves an upright capsule (feet at pos) by delta, sliding along walls
    // and stepping up ledges no higher than stepHeight. Sets grounded when
    // the feet rest on something and returns the new feet position.
    virtual Vector3 MoveCapsule(Vector3 feet, float radius, float height, Vector3 delta, float stepHeight,
                                bool& grounded) const = 0;
    std::uint64_t rayCount() const { return rays_; }

protected:
    mutable std::uint64_t rays_ = 0;
};

class Arena : public ArenaQueries {
public:
    float halfSize = 40;  // the ground is [-halfSize, halfSize] in x and z, fenced by walls
    std::vector<ArenaBox> boxes;
    std::vector<Vector3> spawns;
    std::vector<Vector3> pickupSpots;

    bool RayCast(Vector3 origin, Vector3 dir, float maxDistance, RayHit& hit) const override;
    Vector3 MoveCapsule(Vector3 feet, float radius, float height, Vector3 delta, float stepHeight,
                        bool& grounded) const override;
    // Height of the highest surface under a circle at or below maxTop.
    float GroundUnder(Vector3 feet, float radius, float maxTop) const;

    // The standard battleground: a fenced square with houses, walls, crate
    // stacks and two raised terraces; 24 spawns and 12 pickup spots.
    static Arena Standard();
};

// The capsule move against a given set of boxes (all of them, or those a
// broadphase found near the capsule).
Vector3 MoveCapsuleAmong(const std::vector<const ArenaBox*>& boxes, Vector3 feet, float radius, float height,
                         Vector3 delta, float stepHeight, bool& grounded);

// Slab test of a ray against one box; tNear when it hits within maxDistance.
bool RayBox(Vector3 origin, Vector3 dir, Vector3 min, Vector3 max, float maxDistance, float& tNear);

}  // namespace jv::shooter
