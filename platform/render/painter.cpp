/*
 * Draws 2D shapes, strokes and text by breaking them into triangles and textured rectangles for
 * the canvas. Rectangles, round rectangles and circles become convex outlines that FillConvex
 * draws as fans; other polygons are triangulated first if they are concave. Strokes are built from
 * one rectangle per segment, and text from one cached texture per line. Sizes are in pixels and y
 * grows downwards.
 */
#include "platform/render/painter.h"

#include "platform/engine/polygon.h"
#include "platform/render/canvas2d.h"

#include <algorithm>
#include <cmath>
#include <sstream>

namespace jv {

Color Mix(Color a, Color b, float t) {
    return {Lerp(a.r, b.r, t), Lerp(a.g, b.g, t), Lerp(a.b, b.b, t), Lerp(a.a, b.a, t)};
}

int Painter::SegmentsFor(float pixelRadius) {
    // More segments for larger circles, within 12 to 96: radius 2 gives 10, raised to 12; radius
    // 24 gives 15 + 8 = 23; radius 200 gives 128, cut to 96.
    return std::clamp(static_cast<int>(std::ceil(std::fabs(pixelRadius) * 0.6f)) + 8, 12, 96);
}

void Painter::Triangle(Vector2 a, Vector2 b, Vector2 c, Color color) {
    if (color.a <= 0) return;
    canvas_.Triangle(a, b, c, color);
}

void Painter::FillConvex(const std::vector<Vector2>& pts, Color color) {
    if (pts.size() < 3 || color.a <= 0) return;
    // All triangles share pts[0], which would spill outside a concave outline; FillPolygon is the
    // one that copes with those.
    for (size_t i = 1; i + 1 < pts.size(); ++i) canvas_.Triangle(pts[0], pts[i], pts[i + 1], color);
}

void Painter::FillPolygon(const std::vector<Vector2>& pts, Color color) {
    if (pts.size() < 3 || color.a <= 0) return;
    if (IsConvex(pts)) return FillConvex(pts, color);
    for (auto& t : Triangulate(pts)) Triangle(t[0], t[1], t[2], color);
}

void Painter::FillRect(const PixelRect& r, Color color) {
    FillConvex({{r.x, r.y}, {r.x + r.w, r.y}, {r.x + r.w, r.y + r.h}, {r.x, r.y + r.h}}, color);
}

std::vector<Vector2> Painter::RoundRectOutline(const PixelRect& r, float radius) {
    // Half the shorter side is the most that fits, where two corners meet in a half circle. Width
    // and height must not be negative, since std::clamp needs its bounds in order.
    radius = std::clamp(radius, 0.0f, std::min(r.w, r.h) * 0.5f);
    if (radius < 0.5f) return {{r.x, r.y}, {r.x + r.w, r.y}, {r.x + r.w, r.y + r.h}, {r.x, r.y + r.h}};
    std::vector<Vector2> out;
    // Steps per quarter circle: radius 24 has 23 segments, so 5 steps and 6 points a corner, 24
    // points in all.
    int n = std::max(3, SegmentsFor(radius) / 4);
    const Vector2 centres[4] = {{r.x + r.w - radius, r.y + radius},
                                {r.x + r.w - radius, r.y + r.h - radius},
                                {r.x + radius, r.y + r.h - radius},
                                {r.x + radius, r.y + radius}};
    for (int corner = 0; corner < 4; ++corner) {
        // With y downwards, -90 degrees points up, so the walk starts at the top of the upper
        // right corner and goes on to the lower right. The centres above must stay in this order
        // or the outline crosses itself.
        float start = -kPi * 0.5f + corner * kPi * 0.5f;
        // Both ends of the arc are included; the straight sides are the gaps between one corner's
        // last point and the next one's first.
        for (int i = 0; i <= n; ++i) {
            float a = start + kPi * 0.5f * static_cast<float>(i) / n;
            out.push_back({centres[corner].x + radius * std::cos(a), centres[corner].y + radius * std::sin(a)});
        }
    }
    return out;
}

void Painter::FillRoundRect(const PixelRect& r, float radius, Color color) {
    FillConvex(RoundRectOutline(r, radius), color);
}

std::vector<Vector2> Painter::CircleOutline(Vector2 centre, float radius) {
    int n = SegmentsFor(radius);
    std::vector<Vector2> out;
    out.reserve(static_cast<size_t>(n));
    // The first point is not repeated at the end, so whoever strokes this outline must pass closed
    // = true.
    for (int i = 0; i < n; ++i) {
        float a = 2.0f * kPi * static_cast<float>(i) / n;
        out.push_back({centre.x + radius * std::cos(a), centre.y + radius * std::sin(a)});
    }
    return out;
}

void Painter::FillCircle(Vector2 centre, float radius, Color color) {
    if (radius <= 0) return;
    FillConvex(CircleOutline(centre, radius), color);
}

void Painter::Stroke(const std::vector<Vector2>& pts, bool closed, float width, Color color) {
    if (pts.size() < 2 || width <= 0 || color.a <= 0) return;
    // Never thinner than one pixel, whatever width is asked for.
    float hw = std::max(0.5f, width * 0.5f);
    // A closed line has one more segment, from the last point back to the first.
    size_t n = closed ? pts.size() : pts.size() - 1;
    for (size_t i = 0; i < n; ++i) {
        Vector2 a = pts[i], b = pts[(i + 1) % pts.size()];
        Vector2 d = (b - a).normalized();
        if (d.sqrMagnitude() == 0) continue;
        // Perpendicular to the segment, half a width long. From (0,0) to (10,0) at width 4 it is
        // (0, 2), so the rectangle covers y from -2 to 2.
        Vector2 nrm{-d.y * hw, d.x * hw};
        Triangle(a + nrm, b + nrm, b - nrm, color);
        Triangle(a + nrm, b - nrm, a - nrm, color);
    }
    // Round joints hide the notches between thick segments.
    if (hw >= 1.5f) {
        // An open line gets no disc at its two ends, which stay cut off square; a closed one has a
        // joint at every point.
        for (size_t i = closed ? 0 : 1; i < (closed ? pts.size() : pts.size() - 1); ++i) {
            int seg = std::clamp(static_cast<int>(hw), 6, 16);
            for (int k = 0; k < seg; ++k) {
                float a0 = 2 * kPi * k / seg, a1 = 2 * kPi * (k + 1) / seg;
                Triangle(pts[i], pts[i] + Vector2{std::cos(a0), std::sin(a0)} * hw,
                         pts[i] + Vector2{std::cos(a1), std::sin(a1)} * hw, color);
            }
        }
    }
}

void Painter::StrokeCircle(Vector2 centre, float radius, float width, Color color) {
    if (radius <= 0 || width <= 0 || color.a <= 0) return;
    int n = SegmentsFor(radius);
    // Radius 10 and width 4 fill the ring from 8 to 12. A width of twice the radius or more brings
    // the inner edge to 0 and fills the whole disc.
    float r0 = std::max(0.0f, radius - width * 0.5f), r1 = radius + width * 0.5f;
    for (int i = 0; i < n; ++i) {
        float a0 = 2 * kPi * i / n, a1 = 2 * kPi * (i + 1) / n;
        Vector2 u0{std::cos(a0), std::sin(a0)}, u1{std::cos(a1), std::sin(a1)};
        Triangle(centre + u0 * r0, centre + u0 * r1, centre + u1 * r1, color);
        Triangle(centre + u0 * r0, centre + u1 * r1, centre + u1 * r0, color);
    }
}

float Painter::Text(TextCache& cache, const std::string& text, float pixelSize, float x, float y, Align align,
                    Color color, float maxWidth, bool shadow) {
    // The block of lines is centred vertically on y, while align says which part of each line sits
    // at x. The result is the drawn width of the widest line, or 0 when there is nothing to draw;
    // a maxWidth of 0 or less sets no limit.
    if (text.empty() || color.a <= 0 || pixelSize < 2) return 0;
    // A dark shadow only helps light text; under dark text it reads as blur.
    if (0.299f * color.r + 0.587f * color.g + 0.114f * color.b < 0.45f) shadow = false;
    std::vector<std::string> lines;
    std::stringstream in(text);
    for (std::string line; std::getline(in, line);) lines.push_back(line);
    if (lines.empty()) return 0;

    int size = static_cast<int>(std::lround(pixelSize));
    auto byte = [](float v) { return static_cast<std::uint32_t>(std::lround(Clamp01(v) * 255.0f)); };
    // Packed as 0xRRGGBB, so (1, 0.5, 0) becomes 0xFF8000. Alpha is left out of the cache request
    // and applied when the image is drawn.
    std::uint32_t rgb = (byte(color.r) << 16) | (byte(color.g) << 8) | byte(color.b);
    const float alpha = static_cast<float>(byte(color.a)) / 255.0f;
    std::vector<TextCache::Entry> entries, shadows;
    float widest = 0, total = 0;
    for (auto& l : lines) {
        entries.push_back(cache.Get(l, size, rgb));
        if (shadow) shadows.push_back(cache.Get(l, size, 0x000000));
        widest = std::max(widest, static_cast<float>(entries.back().w));
        total += static_cast<float>(entries.back().h);
    }
    // Too wide for its box: draw the same texture smaller rather than spill out.
    float k = maxWidth > 0 && widest > maxWidth ? maxWidth / widest : 1.0f;
    // Uses the scaled height: two lines of 20 at k = 0.5 take 20 pixels, so the first starts 10
    // above y.
    float top = y - total * k * 0.5f;
    // Whole pixels, so an unscaled string lands texel on pixel.
    auto snap = [](float v) { return std::round(v); };
    for (size_t i = 0; i < entries.size(); ++i) {
        const TextCache::Entry& e = entries[i];
        float w = static_cast<float>(e.w) * k, h = static_cast<float>(e.h) * k;
        float left = align == Align::Left ? x : align == Align::Right ? x - w : x - w * 0.5f;
        if (e.texture) {
            // The shadows list is empty when shadow is off, so the flag must be tested before
            // indexing it.
            if (shadow && shadows[i].texture) {
                float d = std::max(1.0f, std::round(h * 0.05f));
                float sx = snap(left) + d, sy = snap(top) + d;
                // 45% of the text's alpha, rounded down to a whole step of 255: opaque text gets
                // 114 / 255.
                float shadowAlpha = std::floor(alpha * 255.0f * 0.45f) / 255.0f;
                canvas_.Image(shadows[i].texture, sx, sy, sx + w, sy + h, Color(1, 1, 1, shadowAlpha));
            }
            float tx = snap(left), ty = snap(top);
            canvas_.Image(e.texture, tx, ty, tx + w, ty + h, Color(1, 1, 1, alpha));
        }
        // Moves on even when a line has no texture, so the lines below keep their place. The
        // running value stays unrounded, so the snapping errors do not add up.
        top += h;
    }
    return widest * k;
}

void Painter::Flush() { canvas_.Flush(); }

}  // namespace jv
