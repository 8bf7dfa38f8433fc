#pragma once

// The arena on the 3D physics layer: every box becomes a static box
// collider of the scene's world on the arena layer, and the kit's two
// queries go through the physics world (its ray cast; a sphere overlap
// as the broadphase of the capsule move).

#include <unordered_map>
#include <vector>

#include "platform/engine/world.h"
#include "platform/shooter/arena.h"

namespace jv {
class Collider;
}

namespace jv::shooter {

class PhysicsArena : public ArenaQueries {
public:
    static constexpr int kLayer = 9;
    // Makes the colliders under `parent` (objects "ArenaCollider<i>").
    PhysicsArena(const Arena& arena, GameObject* parent);

    bool RayCast(Vector3 origin, Vector3 dir, float maxDistance, RayHit& hit) const override;
    Vector3 MoveCapsule(Vector3 feet, float radius, float height, Vector3 delta, float stepHeight,
                        bool& grounded) const override;

private:
    const Arena& arena_;
    std::unordered_map<const Collider*, int> boxOf_;
    mutable std::vector<const ArenaBox*> near_;
};

}  // namespace jv::shooter
