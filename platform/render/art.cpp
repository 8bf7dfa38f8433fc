/*
 * Turns a seat number or an icon name into flat vector shapes, issued as fill, stroke and text
 * calls on the Painter passed in. Every shape is sized from one radius taken from the requested
 * size, so it scales as a whole, and the outline helpers only compute points and draw nothing. No
 * state is kept between calls. Within a picture the order of calls matters, since later shapes
 * such as digits, eyes and hubs lie over earlier ones.
 */
#include "platform/render/art.h"

#include <algorithm>
#include <cmath>

namespace jv {

namespace {

// Corners are spaced evenly from startRadians; as y grows downwards, rising angles run clockwise
// on screen. With n = 4 and a start of -pi/2 they come out top, right, bottom, left. An n of zero
// or less gives an empty list.
std::vector<Vector2> RegularPolygon(Vector2 c, float r, int n, float startRadians) {
    std::vector<Vector2> out;
    for (int i = 0; i < n; ++i) {
        float a = startRadians + 2 * kPi * static_cast<float>(i) / n;
        out.push_back({c.x + r * std::cos(a), c.y + r * std::sin(a)});
    }
    return out;
}

// Screen y grows downwards, so "up" is -y.
std::vector<Vector2> TriangleUp(Vector2 c, float r) { return RegularPolygon(c, r, 3, -kPi * 0.5f); }

}  // namespace

// Ten points 36 degrees apart, even ones at `outer` and odd ones at `inner`, starting with a tip
// straight up. With inner well below outer the outline is concave, so it must go to FillPolygon
// rather than FillConvex.
std::vector<Vector2> StarOutline(Vector2 c, float outer, float inner) {
    std::vector<Vector2> out;
    for (int i = 0; i < 10; ++i) {
        float r = i % 2 ? inner : outer;
        float a = -kPi * 0.5f + kPi * static_cast<float>(i) / 5;
        out.push_back({c.x + r * std::cos(a), c.y + r * std::sin(a)});
    }
    return out;
}

// Below 4 pixels neither shape nor digit is drawn. The digit comes from the low two bits of the
// seat, so it stays within 1 to 4: seat 0 shows 1, seat 3 shows 4 and seat 5 shows 2.
void DrawSeatMarker(Painter& p, TextCache& text, Vector2 c, float size, int seat, Color shape, Color number) {
    if (size < 4) return;
    float r = size * 0.5f;
    Vector2 textCentre = c;
    switch (SeatMarkerOf(seat)) {
        case SeatMarker::Circle: p.FillCircle(c, r, shape); break;
        case SeatMarker::Square: p.FillRoundRect({c.x - r * 0.86f, c.y - r * 0.86f, r * 1.72f, r * 1.72f}, r * 0.18f, shape); break;
        case SeatMarker::Triangle:
            // A triangle's centroid sits below the middle of its height, so it is enlarged and
            // moved down to fill the marker. At size 40 (r = 20) the tip lands 20 above c and the
            // base 14.5 below. The digit moves down too, to where the triangle is wider.
            p.FillConvex(TriangleUp({c.x, c.y + r * 0.15f}, r * 1.15f), shape);
            textCentre = {c.x, c.y + r * 0.28f};
            break;
        case SeatMarker::Diamond: p.FillConvex(RegularPolygon(c, r * 1.1f, 4, -kPi * 0.5f), shape); break;
    }
    // The triangle has less room inside, so its digit is smaller: 20 pixels at size 40, against
    // 24.8 for the other shapes.
    float fontPx = size * (SeatMarkerOf(seat) == SeatMarker::Triangle ? 0.5f : 0.62f);
    p.Text(text, std::to_string((seat & 3) + 1), fontPx, textCentre.x, textCentre.y, Painter::Align::Center, number,
           0, false);
}

// The icon is fitted to the shorter side and centred, so a wide rect doesn't stretch it: 100 by 50
// gives s = 50, r = 21 and lw = 4.5. Names match exactly, case included.
void DrawIcon(Painter& p, const std::string& name, const PixelRect& rect, Color col) {
    float s = std::min(rect.w, rect.h);
    Vector2 c{rect.cx(), rect.cy()};
    // The floor of 2 keeps strokes visible on icons smaller than about 22 pixels.
    float r = s * 0.42f, lw = std::max(2.0f, s * 0.09f);
    // Maps icon units to pixels: (0, 0) is the centre, 1 is one r, and negative y is up.
    auto at = [&](float x, float y) { return Vector2{c.x + x * r, c.y + y * r}; };

    if (name == "play") {
        p.FillConvex({at(-0.6f, -0.8f), at(0.85f, 0), at(-0.6f, 0.8f)}, col);
    } else if (name == "pause") {
        p.FillRect({c.x - r * 0.6f, c.y - r * 0.8f, r * 0.4f, r * 1.6f}, col);
        p.FillRect({c.x + r * 0.2f, c.y - r * 0.8f, r * 0.4f, r * 1.6f}, col);
    } else if (name == "home") {
        // The roof reaches slightly below the top of the walls, so no seam shows between them.
        p.FillConvex({at(0, -0.95f), at(0.95f, -0.05f), at(-0.95f, -0.05f)}, col);
        p.FillRect({c.x - r * 0.62f, c.y - r * 0.1f, r * 1.24f, r * 0.95f}, col);
    } else if (name == "restart" || name == "replay") {
        std::vector<Vector2> arc;
        for (int i = 0; i <= 20; ++i) {
            // Sweeps 288 degrees clockwise from the upper right, leaving a gap at the top. The
            // arrowhead sits on the first point and points left into that gap.
            float a = -kPi * 0.35f + 1.6f * kPi * i / 20;
            arc.push_back({c.x + r * 0.7f * std::cos(a), c.y + r * 0.7f * std::sin(a)});
        }
        p.Stroke(arc, false, lw, col);
        Vector2 tip = arc.front();
        p.FillConvex({{tip.x - r * 0.35f, tip.y - r * 0.05f}, {tip.x + r * 0.3f, tip.y - r * 0.4f},
                      {tip.x + r * 0.25f, tip.y + r * 0.3f}},
                     col);
    } else if (name == "back") {
        p.FillConvex({at(-0.9f, 0), at(0, -0.75f), at(0, 0.75f)}, col);
        p.FillRect({c.x - r * 0.1f, c.y - r * 0.28f, r * 0.95f, r * 0.56f}, col);
    } else if (name == "close") {
        p.Stroke({at(-0.65f, -0.65f), at(0.65f, 0.65f)}, false, lw * 1.4f, col);
        p.Stroke({at(0.65f, -0.65f), at(-0.65f, 0.65f)}, false, lw * 1.4f, col);
    } else if (name == "sound" || name == "mute" || name == "music") {
        if (name == "music") {
            p.FillCircle(at(-0.45f, 0.55f), r * 0.3f, col);
            p.FillCircle(at(0.5f, 0.4f), r * 0.3f, col);
            p.Stroke({at(-0.2f, 0.55f), at(-0.2f, -0.75f), at(0.75f, -0.9f), at(0.75f, 0.4f)}, false, lw, col);
        } else {
            p.FillRect({c.x - r * 0.85f, c.y - r * 0.3f, r * 0.45f, r * 0.6f}, col);
            p.FillConvex({at(-0.45f, -0.3f), at(0.1f, -0.8f), at(0.1f, 0.8f), at(-0.45f, 0.3f)}, col);
            if (name == "sound") {
                // Two waves, at 0.5r and 0.8r, each spanning 54 degrees above and below the
                // horizontal.
                for (float k : {0.45f, 0.75f}) {
                    std::vector<Vector2> arc;
                    for (int i = 0; i <= 10; ++i) {
                        float a = -kPi * 0.3f + 0.6f * kPi * i / 10;
                        arc.push_back({c.x + r * (0.05f + k) * std::cos(a), c.y + r * (0.05f + k) * std::sin(a)});
                    }
                    p.Stroke(arc, false, lw * 0.8f, col);
                }
            } else {
                p.Stroke({at(0.35f, -0.35f), at(0.95f, 0.35f)}, false, lw, col);
                p.Stroke({at(0.95f, -0.35f), at(0.35f, 0.35f)}, false, lw, col);
            }
        }
    } else if (name == "vibrate") {
        p.FillRoundRect({c.x - r * 0.4f, c.y - r * 0.8f, r * 0.8f, r * 1.6f}, r * 0.15f, col);
        for (float sx : {-1.0f, 1.0f}) {
            p.Stroke({at(sx * 0.6f, -0.45f), at(sx * 0.75f, -0.15f), at(sx * 0.6f, 0.15f), at(sx * 0.75f, 0.45f)},
                     false, lw * 0.7f, col);
        }
    } else if (name == "lock") {
        p.FillRoundRect({c.x - r * 0.7f, c.y - r * 0.1f, r * 1.4f, r * 0.95f}, r * 0.12f, col);
        std::vector<Vector2> shackle;
        for (int i = 0; i <= 12; ++i) {
            // From pi to 2 pi the sine is negative, which gives the upper half of an ellipse whose
            // ends meet the top edge of the body.
            float a = kPi + kPi * i / 12;
            shackle.push_back({c.x + r * 0.42f * std::cos(a), c.y - r * 0.1f + r * 0.55f * std::sin(a)});
        }
        p.Stroke(shackle, false, lw, col);
    } else if (name == "star") {
        p.FillPolygon(StarOutline(c, r, r * 0.45f), col);
    } else if (name == "trophy" || name == "cup") {
        p.FillConvex({at(-0.7f, -0.8f), at(0.7f, -0.8f), at(0.45f, 0.0f), at(-0.45f, 0.0f)}, col);
        p.FillRect({c.x - r * 0.12f, c.y, r * 0.24f, r * 0.5f}, col);
        p.FillRect({c.x - r * 0.5f, c.y + r * 0.5f, r * 1.0f, r * 0.3f}, col);
        p.StrokeCircle(at(-0.72f, -0.45f), r * 0.25f, lw * 0.7f, col);
        p.StrokeCircle(at(0.72f, -0.45f), r * 0.25f, lw * 0.7f, col);
    } else if (name == "video") {
        p.FillRoundRect({c.x - r * 0.9f, c.y - r * 0.55f, r * 1.3f, r * 1.1f}, r * 0.15f, col);
        p.FillConvex({at(0.45f, 0), at(0.95f, -0.5f), at(0.95f, 0.5f)}, col);
    } else if (name == "settings" || name == "gear") {
        // Eight teeth round a wheel.
        for (int k = 0; k < 8; ++k) {
            float a = kPi * k / 4;
            Vector2 d{std::cos(a), std::sin(a)}, n{-d.y, d.x};
            // Teeth start at 0.55r, inside the 0.66r wheel drawn next, so their roots are covered
            // and only the part out to 0.95r shows.
            Vector2 base = c + d * (r * 0.55f), tip = c + d * (r * 0.95f);
            p.FillConvex({base - n * (r * 0.16f), tip - n * (r * 0.12f), tip + n * (r * 0.12f), base + n * (r * 0.16f)},
                         col);
        }
        p.FillCircle(c, r * 0.66f, col);
        // The hub is a translucent dark disc over the wheel, not a hole, so it must come last.
        p.FillCircle(c, r * 0.28f, Color(0, 0, 0, 0.35f));
    } else if (name == "plus" || name == "minus") {
        p.FillRect({c.x - r * 0.75f, c.y - lw * 0.7f, r * 1.5f, lw * 1.4f}, col);
        if (name == "plus") p.FillRect({c.x - lw * 0.7f, c.y - r * 0.75f, lw * 1.4f, r * 1.5f}, col);
    } else if (name == "check") {
        p.Stroke({at(-0.7f, 0.0f), at(-0.2f, 0.55f), at(0.75f, -0.6f)}, false, lw * 1.4f, col);
    } else if (name == "bot") {
        p.FillRoundRect({c.x - r * 0.75f, c.y - r * 0.5f, r * 1.5f, r * 1.2f}, r * 0.25f, col);
        p.Stroke({at(0, -0.5f), at(0, -0.85f)}, false, lw * 0.7f, col);
        p.FillCircle(at(0, -0.9f), r * 0.13f, col);
        p.FillCircle(at(-0.35f, 0.05f), r * 0.17f, Color(0, 0, 0, 0.55f));
        p.FillCircle(at(0.35f, 0.05f), r * 0.17f, Color(0, 0, 0, 0.55f));
    } else if (name == "player" || name == "person") {
        p.FillCircle(at(0, -0.45f), r * 0.38f, col);
        p.FillRoundRect({c.x - r * 0.7f, c.y + r * 0.05f, r * 1.4f, r * 0.85f}, r * 0.35f, col);
    } else if (name == "info") {
        p.FillCircle(at(0, -0.55f), r * 0.14f, col);
        p.FillRect({c.x - r * 0.12f, c.y - r * 0.25f, r * 0.24f, r * 0.95f}, col);
    } else {
        // An unknown name, or an empty one, draws a plain dot instead of failing.
        p.FillCircle(c, r * 0.5f, col);
    }
}

}  // namespace jv
