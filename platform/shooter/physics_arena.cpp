/*
 * Answers the arena's ray casts and capsule moves through the physics world. The constructor makes
 * one collider per box plus the ground and records in boxOf_ which box each stands for. Both
 * queries look only at kLayer and translate the colliders they find back through that map.
 */
#include "platform/shooter/physics_arena.h"

#include "platform/physics3d/physics3d.h"

namespace jv::shooter {

// The arena is kept by reference and boxOf_ holds indices into its boxes, so it must outlive this
// object and its boxes must not be reordered.
PhysicsArena::PhysicsArena(const Arena& arena, GameObject* parent) : arena_(arena) {
    for (size_t i = 0; i < arena.boxes.size(); ++i) {
        const ArenaBox& b = arena.boxes[i];
        GameObject* o = World::Current().CreateObject("ArenaCollider" + std::to_string(i), parent);
        o->layer = kLayer;
        o->transform().SetPosition((b.min + b.max) * 0.5f);
        auto* c = o->AddComponent<BoxCollider>();
        c->size = b.max - b.min;
        boxOf_[c] = static_cast<int>(i);
    }
    // The ground, one thick slab under y = 0.
    GameObject* g = World::Current().CreateObject("ArenaGround", parent);
    g->layer = kLayer;
    g->transform().SetPosition({0, -1, 0});
    auto* c = g->AddComponent<BoxCollider>();
    // With halfSize 50 the slab is 104 wide, 2 past the arena on each side.
    c->size = {2 * arena.halfSize + 4, 2, 2 * arena.halfSize + 4};
    boxOf_[c] = -1;
}

bool PhysicsArena::RayCast(Vector3 origin, Vector3 dir, float maxDistance, RayHit& hit) const {
    ++rays_;
    RaycastHit h = Physics::Raycast(origin, dir, maxDistance, 1 << kLayer, false);
    if (!h) return false;
    auto it = boxOf_.find(h.collider);
    hit.box = it == boxOf_.end() ? -1 : it->second;
    hit.character = -1;
    hit.distance = h.distance;
    hit.point = h.point;
    return true;
}

Vector3 PhysicsArena::MoveCapsule(Vector3 feet, float radius, float height, Vector3 delta, float stepHeight,
                                  bool& grounded) const {
    // Only the boxes the physics broadphase finds around the move take part.
    near_.clear();
    // The sphere sits halfway along the move and its reach adds the full move and step height, so
    // boxes near either end are found. The ground, stored as -1, is left out.
    Vector3 centre = feet + delta * 0.5f + Vector3{0, height * 0.5f, 0};
    float reach = height * 0.5f + radius + delta.magnitude() + stepHeight;
    for (Collider* c : Physics::OverlapSphere(centre, reach, 1 << kLayer, false)) {
        auto it = boxOf_.find(c);
        if (it != boxOf_.end() && it->second >= 0) near_.push_back(&arena_.boxes[static_cast<size_t>(it->second)]);
    }
    return MoveCapsuleAmong(near_, feet, radius, height, delta, stepHeight, grounded);
}

}  // namespace jv::shooter
