#pragma once

#include <limits>
#include <vector>

#include "platform/engine/world.h"
#include "platform/physics2d/physics2d.h"

namespace jv {

// The arena's fixed solids (walls, hazard blocks, turrets) as the scene
// built them, on a grid of cells, so that a bot can tell how far its nose
// ray goes to the first of them without asking the physics. The answer is
// a span sure to hold the distance the physics would give: each solid is
// tried grown and shrunk by a hair, and a ray starting in or at the very
// edge of one gets a span that decides nothing.
class ArenaRays : public Component {
public:
    static constexpr float kInfinity = std::numeric_limits<float>::infinity();
    struct Span {
        float nearest = kInfinity;   // no meeting closer than this
        float farthest = kInfinity;  // one meeting no farther than this; infinite: maybe none
    };

    // Solids on a mask's layers, as built (boxes unturned).
    void AddBox(Collider2D& c, Vector2 centre, Vector2 size);
    void AddCircle(Collider2D& c, Vector2 centre, float radius);
    Span FirstSolid(Vector2 origin, Vector2 direction, int layerMask) const;
    // Whether the collider is one of the solids kept here.
    bool Keeps(const Collider2D& c) const;

private:
    struct Solid {
        Ref<Collider2D> collider;
        int layer = 0;
        bool circle = false;
        Vector2 centre, half;  // a circle's radius in half.x
    };
    // The grid, built at the first ray after the last solid came.
    void Seal() const;
    // Tries one solid; false when the ray starts in (or at the edge of) it.
    bool Try(const Solid& s, Vector2 origin, Vector2 along, Span& span) const;

    std::vector<Solid> solids_;
    mutable bool sealed_ = false;
    mutable Vector2 low_{}, high_{};
    mutable int columns_ = 0, rows_ = 0;
    mutable std::vector<std::vector<int>> cells_;  // solids within reach of each cell
    mutable std::vector<unsigned> triedAt_;
    mutable unsigned stamp_ = 0;
};

}  // namespace jv
