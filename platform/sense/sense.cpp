/*
 * Turns a circle query into a list of colliders sorted by distance and hands it to sensors. Each
 * Update of a sensor runs Search, which asks its search object for the colliders in range, sorts
 * them through NearestFirst and passes the list to the Searched and Found hooks. The derived
 * sensors keep handles taken from that list, so their results outlast the buffer.
 */
#include "platform/sense/sense.h"

#include <algorithm>

#include "platform/engine/game_object.h"
#include "platform/engine/transform.h"

namespace jv {

std::vector<Component*> CircleSearch2D::Overlap(Vector3 centre, float radius, int layerMask) const {
    std::vector<Collider2D*> found = Physics2D::OverlapCircleAll(centre.xy(), radius, layerMask);
    return {found.begin(), found.end()};
}

void CircleSearch2D::OverlapInto(Vector3 centre, float radius, int layerMask, std::vector<Component*>& out) const {
    std::vector<Collider2D*> found = Physics2D::OverlapCircleAll(centre.xy(), radius, layerMask);
    // Assigning into the caller's vector reuses its capacity and converts each Collider2D pointer
    // to a Component pointer.
    out.assign(found.begin(), found.end());
}

std::shared_ptr<const SenseSearch> CircleSearch2D::Shared() {
    static const std::shared_ptr<const SenseSearch> search = std::make_shared<CircleSearch2D>();
    return search;
}

// Only the transform's address is kept, so the reference object must outlive the comparer.
DistanceComparer::DistanceComparer(const GameObject& reference) : reference_(&reference.transform()) {}
DistanceComparer::DistanceComparer(const Transform& reference) : reference_(&reference) {}

int DistanceComparer::Compare(const Component* x, const Component* y) const {
    Vector3 from = reference_->position();
    float dx = (x->transform().position() - from).sqrMagnitude();
    float dy = (y->transform().position() - from).sqrMagnitude();
    // Squares keep the order of the distances without a root: at 3 and 4 units, 9 < 16 gives -1.
    return dx < dy ? -1 : (dx > dy ? 1 : 0);
}

std::vector<Component*> NearestFirst(const SenseSearch& search, const Transform& self, float radius, int layerMask) {
    std::vector<Component*> found;
    NearestFirst(search, self, radius, layerMask, found);
    return found;
}

void NearestFirst(const SenseSearch& search, const Transform& self, float radius, int layerMask,
                  std::vector<Component*>& found) {
    search.OverlapInto(self.position(), radius, layerMask, found);
    if (found.size() < 2) return;
    // Each distance is worked out once, as DistanceComparer works it out,
    // and the sort compares only those: the same comparisons give the same
    // order, ties included, at a fraction of the transform reads.
    struct Keyed {
        float distance;
        Component* collider;
    };
    const Vector3 from = self.position();
    // Kept between searches: sensors search every frame.
    static thread_local std::vector<Keyed> keyed;
    // Clearing drops the previous search's pointers but keeps the capacity.
    keyed.clear();
    for (Component* c : found) keyed.push_back({(c->transform().position() - from).sqrMagnitude(), c});
    std::sort(keyed.begin(), keyed.end(), [](const Keyed& x, const Keyed& y) { return x.distance < y.distance; });
    for (size_t i = 0; i < keyed.size(); ++i) found[i] = keyed[i].collider;
}

void NearestSensor::Update() { Search(); }

void NearestSensor::Search() {
    const SenseSearch& s = search ? *search : *CircleSearch2D::Shared();
    // Taken out while the list is handed on, in case a handler searches again.
    std::vector<Component*> found;
    found.swap(found_);
    NearestFirst(s, transform(), checkRadius, CheckLayers, found);
    // Searched runs first, so an ObjectSense has its new Colliders by the time Puck changes. An
    // empty search empties Colliders but leaves Puck alone.
    Searched(found);
    if (!found.empty()) Found(found);
    // Puts the buffer back for the next search; one left by a nested search is freed on return.
    found_.swap(found);
}

void Sense::Found(const std::vector<Component*>& nearestFirst) {
    Puck = nearestFirst.front()->gameObject().GetComponent<Rigidbody2D>();
}

void ObjectSense::Found(const std::vector<Component*>& nearestFirst) { Puck = &nearestFirst.front()->gameObject(); }

void ObjectSense::Searched(const std::vector<Component*>& nearestFirst) {
    Colliders.assign(nearestFirst.begin(), nearestFirst.end());
}

}  // namespace jv
