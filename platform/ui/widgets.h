#pragma once

#include <cstdint>
#include <string>

#include "platform/engine/world.h"

namespace jv {

struct Color {
    float r = 1, g = 1, b = 1, a = 1;
    constexpr Color() = default;
    constexpr Color(float r_, float g_, float b_, float a_ = 1) : r(r_), g(g_), b(b_), a(a_) {}
    static Color Hex(std::uint32_t rgb, float a = 1) {
        return {((rgb >> 16) & 0xff) / 255.0f, ((rgb >> 8) & 0xff) / 255.0f, (rgb & 0xff) / 255.0f, a};
    }
    Color WithAlpha(float alpha) const { return {r, g, b, alpha}; }
    Color Scaled(float k) const { return {r * k, g * k, b * k, a}; }
};

// Seat colours and markers: a player who cannot tell red from green still
// knows the seat by its number and shape.
Color SeatColor(int seat);
const char* SeatColorName(int seat);  // "Red", "Blue", "Green", "Yellow"
enum class SeatMarker { Circle, Square, Triangle, Diamond };
inline SeatMarker SeatMarkerOf(int seat) { return static_cast<SeatMarker>(seat & 3); }

// Where a widget sits, in the 1920x1080 reference resolution: its centre
// relative to the parent widget's centre (or the screen centre), and its size.
struct UIRect {
    float x = 0, y = 0, w = 200, h = 80;
};

class Widget : public Component {
public:
    UIRect rect;
    Color color{1, 1, 1, 1};
    // Which point of the window a top-level widget's rect.x/y are measured
    // from when the window is not 16:9: -1..1 per axis, (0, 0) the centre,
    // (-1, -1) the bottom-left corner. Children follow their parent.
    Vector2 anchor{};
    bool TracesActive() const override { return true; }
    // Screen rectangle in reference pixels (y down from the top-left).
    UIRect ScreenRect() const;
};

class Panel : public Widget {};

class Image : public Widget {
public:
    enum class Shape { Rect, RoundRect, Circle, Star, Marker, Icon } shape = Shape::Rect;
    int seat = -1;           // for Marker: draws the seat's number and shape
    std::string icon;        // procedural art by name (for Icon)
};

class Text : public Widget {
public:
    Text() { color = {1, 1, 1, 1}; }
    const std::string& text() const { return text_; }
    void SetText(const std::string& t);
    int fontSize = 48;
    enum class Align { Left, Center, Right } align = Align::Center;

private:
    std::string text_;
};

class Button : public Widget {
public:
    Ref<GameObject> target;  // object whose operation runs on click (default: this object)
    std::string operation;
    std::string argument;
    bool interactable = true;
    bool isBackButton = false;
    std::string label;       // drawn when there is no child Text
    bool pressed = false;    // drawn pressed while a pointer holds it

    void Click();
    // An active, clickable button by object name or by the operation it calls.
    static Button* FindActive(const std::string& nameOrOperation);
};

}  // namespace jv
