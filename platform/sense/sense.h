#pragma once

#include <memory>
#include <vector>

#include "platform/engine/component.h"
#include "platform/engine/math.h"
#include "platform/engine/object.h"
#include "platform/physics2d/physics2d.h"

namespace jv {

class GameObject;
class Transform;

// Where a nearest-object sensor looks. The 2D games search a circle in the
// 2D physics world; a 3D game plugs in a sphere search over its own physics,
// and the sensors above stay the same.
class SenseSearch {
public:
    virtual ~SenseSearch() = default;
    // Every enabled collider overlapping the area of `radius` around `centre`
    // on the layers of `layerMask`, in a stable order (the sort after it is
    // not stable across equal distances, but the input is).
    virtual std::vector<Component*> Overlap(Vector3 centre, float radius, int layerMask) const = 0;
    // The same list into `out`, replacing what it held: sensors search every
    // frame and keep one buffer for it.
    virtual void OverlapInto(Vector3 centre, float radius, int layerMask, std::vector<Component*>& out) const {
        out = Overlap(centre, radius, layerMask);
    }
};

// The 2D search: the sensor's position with z dropped, through
// Physics2D::OverlapCircleAll.
class CircleSearch2D final : public SenseSearch {
public:
    std::vector<Component*> Overlap(Vector3 centre, float radius, int layerMask) const override;
    void OverlapInto(Vector3 centre, float radius, int layerMask, std::vector<Component*>& out) const override;
    // One shared instance; the search keeps no state.
    static std::shared_ptr<const SenseSearch> Shared();
};

// Orders colliders (2D or 3D: anything with a transform) by squared distance
// from a reference object, nearest first. Full 3D positions: z is normally
// the same for every piece of a 2D game.
class DistanceComparer {
public:
    explicit DistanceComparer(const GameObject& reference);
    explicit DistanceComparer(const Transform& reference);
    // Negative, 0 or positive, as for an ascending sort of the distances.
    int Compare(const Component* x, const Component* y) const;
    bool operator()(const Component* x, const Component* y) const { return Compare(x, y) < 0; }

private:
    const Transform* reference_;
};

// Runs the shared part of every sensor: the colliders in range around
// `self`, nearest first.
std::vector<Component*> NearestFirst(const SenseSearch& search, const Transform& self, float radius, int layerMask);
// The same into `out`, replacing what it held.
void NearestFirst(const SenseSearch& search, const Transform& self, float radius, int layerMask,
                  std::vector<Component*>& out);

// A sensor searches every frame and keeps its result until a later search
// finds something: an empty search never clears what was seen last, so
// users must test the handle (a destroyed target tests false).
class NearestSensor : public Component {
public:
    float checkRadius = 5;
    int CheckLayers = LayerMask::kAll;
    // The 2D circle unless a 3D game sets its own.
    std::shared_ptr<const SenseSearch> search;

    void Update() override;
    // One search now (tests and users that need a result before Update).
    void Search();

protected:
    // Called with a non-empty list, nearest first.
    virtual void Found(const std::vector<Component*>& nearestFirst) = 0;
    // Called on every search, empty or not.
    virtual void Searched(const std::vector<Component*>& nearestFirst) {}

private:
    std::vector<Component*> found_;  // the last search's list, kept for its room
};

// The body sensor: hands out the 2D body of the nearest collider's object.
class Sense : public NearestSensor {
public:
    Ref<Rigidbody2D> Puck;

protected:
    // The body must sit on the nearest collider's own object: a nearest
    // collider without one gives no Puck, even if a farther one has a body.
    void Found(const std::vector<Component*>& nearestFirst) override;
};

// The object sensor: hands out the nearest collider's object and keeps the
// whole list of the last search, nearest first.
class ObjectSense : public NearestSensor {
public:
    Ref<GameObject> Puck;
    std::vector<Ref<Component>> Colliders;

protected:
    void Found(const std::vector<Component*>& nearestFirst) override;
    void Searched(const std::vector<Component*>& nearestFirst) override;
};

}  // namespace jv
