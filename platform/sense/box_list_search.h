#pragma once

#include <cstdint>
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
    void Add(BoxCollider2D* box) { boxes_.push_back({Ref<BoxCollider2D>(box), box}); }

    std::vector<Component*> Overlap(Vector3 centre, float radius, int layerMask) const override;
    void OverlapInto(Vector3 centre, float radius, int layerMask, std::vector<Component*>& out) const override;

    // The listed boxes still there, as plain pointers: good until the next
    // call, or until an object goes.
    const std::vector<BoxCollider2D*>& Live() const;

private:
    struct Listed {
        Ref<BoxCollider2D> ref;
        BoxCollider2D* raw;
    };
    int layer_;
    // Sensors search every frame: the handles are looked at again only
    // after some object of the world went (the table counts its releases).
    mutable std::vector<Listed> boxes_;
    mutable std::vector<BoxCollider2D*> live_;
    mutable const ObjectTable* table_ = nullptr;
    mutable std::uint64_t releases_ = 0;
    mutable size_t listed_ = 0;
};

}  // namespace jv
