#pragma once

#include <cstdint>
#include <vector>

#include "platform/engine/math.h"
#include "platform/ui/widgets.h"

namespace jv {

// The 2D pass on the GPU: triangles in screen pixels, drawn as if one after
// another (painter's order) but in two passes. Every triangle gets its own
// depth, nearer the later it was added; opaque ones are drawn first, front
// to back, writing depth, so hidden pixels are never shaded; translucent
// ones (and text) follow in their order, tested against that depth and
// blended over what lies under them.
class Canvas2D {
public:
    Canvas2D();
    ~Canvas2D();
    Canvas2D(const Canvas2D&) = delete;
    Canvas2D& operator=(const Canvas2D&) = delete;

    // Screen size in pixels for what follows; depthCleared when the caller
    // has just cleared the depth buffer (saves clearing it again).
    void Begin(int width, int height, bool depthCleared = false);
    void Triangle(Vector2 a, Vector2 b, Vector2 c, Color color);
    // A texture stretched over an axis-aligned pixel rectangle, tinted.
    void Image(unsigned texture, float x0, float y0, float x1, float y1, Color tint);
    // Draws what was added on top of the frame so far, and starts afresh.
    void Flush();

    int triangles() const { return triangles_; }

private:
    struct Vertex {
        float x, y, z;
        std::uint8_t rgba[4];
        float u, v;
    };
    struct Run {
        unsigned texture;
        int first, count;
    };
    float NextDepth();
    void Push(std::vector<Vertex>& to, Vector2 p, float z, const std::uint8_t* rgba, float u, float v);

    unsigned program_ = 0, solid_ = 0, vao_ = 0, vbo_ = 0, white_ = 0;
    int screenLoc_ = -1, solidScreenLoc_ = -1;
    bool depthDirty_ = true;
    int width_ = 1, height_ = 1;
    std::uint32_t layer_ = 0;
    std::vector<Vertex> opaque_, translucent_, upload_;
    std::vector<Run> runs_;
    int triangles_ = 0;
};

}  // namespace jv
