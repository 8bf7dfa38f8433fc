#pragma once

#include <string>
#include <vector>

#include "platform/engine/math.h"
#include "platform/render/text_cache.h"
#include "platform/render/ui_layout.h"
#include "platform/ui/widgets.h"

namespace jv {

class Canvas2D;

// Shapes and text in screen pixels, as triangles and textured quads on the
// GPU's 2D pass. What is drawn later is always on top, as on paper; the
// pass sorts opaque from translucent work itself (see Canvas2D).
class Painter {
public:
    explicit Painter(Canvas2D& canvas) : canvas_(canvas) {}
    ~Painter() { Flush(); }
    Painter(const Painter&) = delete;
    Painter& operator=(const Painter&) = delete;

    void Triangle(Vector2 a, Vector2 b, Vector2 c, Color color);
    void FillConvex(const std::vector<Vector2>& pts, Color color);
    // Any simple polygon, convex or not (ear clipping).
    void FillPolygon(const std::vector<Vector2>& pts, Color color);
    void FillRect(const PixelRect& r, Color color);
    void FillRoundRect(const PixelRect& r, float radius, Color color);
    void FillCircle(Vector2 centre, float radius, Color color);
    void Stroke(const std::vector<Vector2>& pts, bool closed, float width, Color color);
    void StrokeCircle(Vector2 centre, float radius, float width, Color color);

    enum class Align { Left, Center, Right };
    // One or more lines (split on '\n') centred vertically on y; shrinks to
    // maxWidth when given. Returns the drawn width.
    float Text(TextCache& cache, const std::string& text, float pixelSize, float x, float y, Align align,
               Color color, float maxWidth = 0, bool shadow = true);

    void Flush();

    // Points around an ellipse or circle, enough for a smooth edge at that size.
    static int SegmentsFor(float pixelRadius);
    static std::vector<Vector2> RoundRectOutline(const PixelRect& r, float radius);
    static std::vector<Vector2> CircleOutline(Vector2 centre, float radius);

private:
    Canvas2D& canvas_;
};

Color Mix(Color a, Color b, float t);

}  // namespace jv
