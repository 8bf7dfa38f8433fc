#pragma once

#include <vector>

#include "platform/engine/world.h"
#include "platform/ui/widgets.h"

namespace jv {

// A rectangle in window pixels, y down from the top-left.
struct PixelRect {
    float x = 0, y = 0, w = 0, h = 0;
    bool Contains(float px, float py) const { return px >= x && px < x + w && py >= y && py < y + h; }
    float cx() const { return x + w * 0.5f; }
    float cy() const { return y + h * 0.5f; }
};

// Widgets are laid out in 1920x1080 reference pixels. On a window of
// another size they scale uniformly by the factor that fits the reference
// screen inside it, so nothing is cut off; top-level widgets keep their
// distance from their anchor point (the seat controls: their corner), and a
// top-level widget as large as the reference screen covers the whole window.
class UiLayout {
public:
    static constexpr float kReferenceWidth = 1920, kReferenceHeight = 1080;

    UiLayout(int width, int height);
    float scale() const { return scale_; }
    int width() const { return width_; }
    int height() const { return height_; }

    PixelRect Place(const Widget& w) const;
    // The anchor a widget is laid out from: its own, or for a seat's
    // on-screen control the corner it sits in.
    static Vector2 AnchorOf(const Widget& w);

    // Every active widget in drawing order: top-level objects in creation
    // order, each followed by its children (later ones on top).
    static std::vector<Widget*> DrawOrder(const World& world);
    // The topmost active button under a pixel, interactable or not; nullptr if none.
    Button* HitButton(const World& world, float px, float py) const;

private:
    PixelRect PlaceTopLevel(const Widget& w) const;
    int width_, height_;
    float scale_;
};

}  // namespace jv
