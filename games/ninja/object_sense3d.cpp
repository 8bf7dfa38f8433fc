/*
 * Finds what is near an object: each Update runs a sphere query, sorts the result with
 * DistanceComparer3D and publishes both the list and its nearest entry.
 */
#include "games/ninja/object_sense3d.h"

#include <algorithm>

#include "platform/engine/game_object.h"

namespace jv {

DistanceComparer3D::DistanceComparer3D(const GameObject& reference) : from_(reference.transform().position()) {}

int DistanceComparer3D::Compare(const Collider* x, const Collider* y) const {
    // Squares order the same as true distances, so no root is needed: offsets (3, 4, 0) and (0, 6,
    // 0) compare as 25 and 36.
    const Vector3 dx = x->transform().position() - from_, dy = y->transform().position() - from_;
    const float a = dx.x * dx.x + dx.y * dx.y + dx.z * dx.z, b = dy.x * dy.x + dy.y * dy.y + dy.z * dy.z;
    return a < b ? -1 : (a > b ? 1 : 0);
}

void ObjectSense3D::Update() {
    std::vector<Collider*> found = Physics::OverlapSphere(transform().position(), checkRadius, CheckLayers);
    std::stable_sort(found.begin(), found.end(), DistanceComparer3D(gameObject()));
    Colliders.assign(found.begin(), found.end());
    if (!found.empty()) Puck = &found.front()->gameObject();
}

}  // namespace jv
