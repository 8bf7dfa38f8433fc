#pragma once

#include <string>
#include <vector>

#include "platform/engine/world.h"
#include "platform/ui/widgets.h"

namespace jv {

// How an object looks in a 2D scene. An object without one is drawn from
// its 2D colliders; an object with one is drawn only from its renderers
// (a disabled renderer hides the object).
class ShapeRenderer : public Component {
public:
    enum class Shape { Rectangle, Circle, Polygon, Capsule, Line };
    // Procedural decoration drawn over the fill.
    enum class Art {
        Plain,
        Piece,   // a seat's figure: eyes facing local up, the seat marker
        Ball,    // a patched ball that shows its spin
        Crate,   // planks
        Checker, // a floor of squares one world unit wide
    };

    Shape shape = Shape::Rectangle;
    Art art = Art::Plain;
    Vector2 size{1, 1};           // Rectangle, Capsule (the shorter side is rounded)
    float radius = 0.5f;          // Circle
    std::vector<Vector2> points;  // Polygon outline, Line points (object space)
    bool loop = false;            // Line: close the chain
    Vector2 offset;
    float cornerRadius = 0;       // Rectangle
    bool filled = true;
    Color color{1, 1, 1, 1};
    Color outlineColor{0, 0, 0, 0.55f};
    float outlineWidth = 0.05f;   // world units; 0 draws none
    float lineWidth = 0.1f;       // world units, for Line
    int sortingOrder = 0;         // higher draws later, on top
    float alpha = 1;              // multiplies every colour's alpha (fades)
    // Seat whose marker is drawn on the shape. kSeatOfObject: a seat piece
    // (a "Player" named after a seat colour) wears its marker on its first
    // renderer; kNoSeat: none.
    static constexpr int kSeatOfObject = -1, kNoSeat = -2;
    int seat = kSeatOfObject;
};

// Seat of a seat piece by its object: tagged "Player" with a name ending in
// a seat colour ("PlayerRed", "AIBlue"), else -1.
int SeatOfPiece(const GameObject& o);

}  // namespace jv
