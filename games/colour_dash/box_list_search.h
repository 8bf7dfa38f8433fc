#pragma once

#include <vector>

#include "platform/engine/math.h"
#include "platform/engine/object.h"
#include "platform/physics2d/physics2d.h"
#include "platform/sense/sense.h"

namespace jv {

// A sensor's search among a short list of box colliders, those of one layer
// (the colour dash's boxes, the sea battle's ships), instead of the physics
// world: a wide circle makes the physics look at every piece of the arena
// for the layer to turn nearly all of them away. The answer is
// Physics2D::OverlapCircleAll's: a box too near the circle's edge for float
// arithmetic to tell, or a question about other layers, goes to it.
// Every collider of the layer must be listed as it is made.
class BoxListSearch final : public SenseSearch {
public:
    explicit BoxListSearch(int layer) : layer_(layer) {}
    void Add(BoxCollider2D* box) { boxes_.emplace_back(box); }

    std::vector<Component*> Overlap(Vector3 centre, float radius, int layerMask) const override;
    // The listed boxes still there.
    const std::vector<Ref<BoxCollider2D>>& boxes() const;

private:
    int layer_;
    mutable std::vector<Ref<BoxCollider2D>> boxes_;  // gone ones are dropped as they are met
};

}  // namespace jv
