#pragma once

#include <array>
#include <vector>

#include "platform/engine/math.h"
#include "platform/engine/object.h"
#include "platform/physics2d/physics2d.h"
#include "platform/sense/box_list_search.h"
#include "platform/sense/sense.h"

namespace jv {

// What the colour dash's bots ask of the field, answered from the few pieces
// that can answer it: the walls, the figures and the boxes. The physics
// queries would pass over the 126 floor blocks each time, only to turn every
// one of them away (a trigger on another layer). Each answer here is the
// physics query's: where a piece lies too near the line between yes and no
// for plain float arithmetic to tell, the physics query itself is asked.
class DashField final : public SenseSearch {
public:
    // The boxes' layer: a search for any other layer goes to the physics.
    explicit DashField(int boxLayer) : boxes_(boxLayer) {}

    void AddWalls(EdgeCollider2D* walls) {
        walls_.emplace_back();
        walls_.back().ref = walls;
    }
    void AddFigure(Collider2D* figure) { figures_.emplace_back(figure); }
    void AddBox(BoxCollider2D* box) { boxes_.Add(box); }

    // The boxes overlapping the circle, as Physics2D::OverlapCircleAll gives
    // them (the sensors on the boxes' layer only ever ask for boxes).
    std::vector<Component*> Overlap(Vector3 centre, float radius, int layerMask) const override {
        return boxes_.Overlap(centre, radius, layerMask);
    }
    void OverlapInto(Vector3 centre, float radius, int layerMask, std::vector<Component*>& out) const override {
        boxes_.OverlapInto(centre, radius, layerMask, out);
    }

    // Physics2D::Raycast(origin, direction) of every layer, as far as a
    // wandering bot reads it: whether it hits, and if so whether within
    // `turnDistance`.
    enum class Ahead { Nothing, Near, Far };
    Ahead WallAhead(Vector2 origin, Vector2 direction, float turnDistance) const;
    // The same from the physics query itself.
    static Ahead PhysicsWallAhead(Vector2 origin, Vector2 direction, float turnDistance);

private:
    // The walls stand still: their segments are worked out again only when
    // their transform changes.
    struct Walls {
        Ref<EdgeCollider2D> ref;
        unsigned version = ~0u;
        std::vector<std::array<double, 4>> segments;  // world ends, x0 y0 x1 y1
        bool tiny = false;                              // one of them too short to tell
    };
    mutable std::vector<Walls> walls_;
    std::vector<Ref<Collider2D>> figures_;
    BoxListSearch boxes_;
};

}  // namespace jv
