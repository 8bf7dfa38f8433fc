/*
 * Collects coloured triangles and textured rectangles in memory and sends them to GL in one upload
 * per flush. Each accepted shape takes the next depth layer and joins either the opaque list or
 * the translucent one, which is also divided into runs sharing a texture. Flush draws the opaque
 * list backwards, then the runs in the order they were added. Begin sets the size Flush gives the
 * shaders but leaves pending shapes in place. The GL context has to be current for construction,
 * flushing and destruction.
 */
#include "platform/render/canvas2d.h"

#include <algorithm>
#include <cmath>
#include <cstddef>

#include <epoxy/gl.h>

#include "platform/render/gl_surface.h"

namespace jv {

namespace {

// Depth steps of 2^-20 in window space: a million triangles a batch, well
// inside a 24-bit depth buffer; past that the batch is flushed early.
constexpr std::uint32_t kMaxLayers = 1u << 20;
constexpr float kLayerStep = 2.0f / static_cast<float>(1u << 21);  // in NDC

// Pixel (0, 0) becomes (-1, 1), the top left corner. With w at 1, z passes through unchanged, so
// NextDepth's value is the final NDC depth.
const char* kVertex = R"(
layout(location = 0) in vec3 position;
layout(location = 1) in vec4 colour;
layout(location = 2) in vec2 uv;
uniform vec2 screen;
out vec4 vColour;
out vec2 vUv;
void main() {
    gl_Position = vec4(position.x / screen.x * 2.0 - 1.0, 1.0 - position.y / screen.y * 2.0, position.z, 1.0);
    vColour = colour;
    vUv = uv;
}
)";

const char* kImageFragment = R"(
in vec4 vColour;
in vec2 vUv;
uniform sampler2D image;
out vec4 fragColour;
void main() { fragColour = texture(image, vUv) * vColour; }
)";

// Most pixels are plain shapes: no texture fetch for them.
const char* kSolidFragment = R"(
in vec4 vColour;
in vec2 vUv;
out vec4 fragColour;
void main() { fragColour = vColour; }
)";

// Rounds to the nearest step, so 0.5 becomes 128. Triangle tests the rounded alpha: 0.999 becomes
// 255 and counts as opaque, 0.001 becomes 0 and is dropped.
std::uint8_t Byte(float v) { return static_cast<std::uint8_t>(std::lround(Clamp01(v) * 255.0f)); }

}  // namespace

Canvas2D::Canvas2D() {
    solid_ = BuildProgram("2D", kVertex, kSolidFragment);
    program_ = BuildProgram("2D image", kVertex, kImageFragment);
    screenLoc_ = glGetUniformLocation(program_, "screen");
    solidScreenLoc_ = glGetUniformLocation(solid_, "screen");
    glUseProgram(program_);
    // The sampler's unit is stored in the program, so setting it once is enough as long as Flush
    // makes unit 0 active.
    glUniform1i(glGetUniformLocation(program_, "image"), 0);
    glGenVertexArrays(1, &vao_);
    glGenBuffers(1, &vbo_);
    glBindVertexArray(vao_);
    glBindBuffer(GL_ARRAY_BUFFER, vbo_);
    glEnableVertexAttribArray(0);
    glVertexAttribPointer(0, 3, GL_FLOAT, GL_FALSE, sizeof(Vertex), reinterpret_cast<void*>(offsetof(Vertex, x)));
    glEnableVertexAttribArray(1);
    // GL_TRUE scales the bytes to 0..1, so 255 reaches the shader as 1.0.
    glVertexAttribPointer(1, 4, GL_UNSIGNED_BYTE, GL_TRUE, sizeof(Vertex), reinterpret_cast<void*>(offsetof(Vertex, rgba)));
    glEnableVertexAttribArray(2);
    glVertexAttribPointer(2, 2, GL_FLOAT, GL_FALSE, sizeof(Vertex), reinterpret_cast<void*>(offsetof(Vertex, u)));
    glBindVertexArray(0);
    // Untextured shapes sample one white texel, so every batch is one draw.
    const std::uint8_t white[4] = {255, 255, 255, 255};
    glGenTextures(1, &white_);
    glBindTexture(GL_TEXTURE_2D, white_);
    glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, 1, 1, 0, GL_RGBA, GL_UNSIGNED_BYTE, white);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_NEAREST);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_NEAREST);
}

Canvas2D::~Canvas2D() {
    glDeleteTextures(1, &white_);
    glDeleteBuffers(1, &vbo_);
    glDeleteVertexArrays(1, &vao_);
    glDeleteProgram(program_);
    glDeleteProgram(solid_);
}

void Canvas2D::Begin(int width, int height, bool depthCleared) {
    width_ = std::max(1, width);
    height_ = std::max(1, height);
    triangles_ = 0;
    // Without a fresh clear by the caller, the next Flush clears the depth buffer itself.
    depthDirty_ = !depthCleared;
}

// Layers start at 1 because depth 1.0 equals the cleared buffer and would fail GL_LESS. When the
// layers run out, the pending batch is drawn and counting restarts.
float Canvas2D::NextDepth() {
    if (layer_ + 1 >= kMaxLayers) Flush();
    ++layer_;
    return 1.0f - static_cast<float>(layer_) * kLayerStep;
}

void Canvas2D::Push(std::vector<Vertex>& to, Vector2 p, float z, const std::uint8_t* c, float u, float v) {
    to.push_back(Vertex{p.x, p.y, z, {c[0], c[1], c[2], c[3]}, u, v});
}

void Canvas2D::Triangle(Vector2 a, Vector2 b, Vector2 c, Color color) {
    const std::uint8_t rgba[4] = {Byte(color.r), Byte(color.g), Byte(color.b), Byte(color.a)};
    if (rgba[3] == 0) return;
    // Taken before the lists and runs are touched, since NextDepth may flush and empty them.
    float z = NextDepth();
    ++triangles_;
    // The games' shapes were tuned on SDL's rasteriser, which tests coverage
    // half a pixel down and right of GL's pixel centres; shifting keeps every
    // edge on the pixels it always covered. Images are placed by pixel corner
    // in both, so they stay.
    const Vector2 shift{-0.5f, -0.5f};
    a += shift;
    b += shift;
    c += shift;
    if (rgba[3] == 255) {
        Push(opaque_, a, z, rgba, 0.5f, 0.5f);
        Push(opaque_, b, z, rgba, 0.5f, 0.5f);
        Push(opaque_, c, z, rgba, 0.5f, 0.5f);
        return;
    }
    // white_ is the run key for plain shapes: Flush recognises it and picks the untextured
    // program.
    if (runs_.empty() || runs_.back().texture != white_)
        runs_.push_back({white_, static_cast<int>(translucent_.size()), 0});
    Push(translucent_, a, z, rgba, 0.5f, 0.5f);
    Push(translucent_, b, z, rgba, 0.5f, 0.5f);
    Push(translucent_, c, z, rgba, 0.5f, 0.5f);
    runs_.back().count += 3;
}

// Images join the translucent list even with a full tint alpha, because the texture may carry its
// own. Images using textures A, A, B, A make three runs of 12, 6 and 6 vertices; merging the last
// A into the first run would break painter's order.
void Canvas2D::Image(unsigned texture, float x0, float y0, float x1, float y1, Color tint) {
    const std::uint8_t rgba[4] = {Byte(tint.r), Byte(tint.g), Byte(tint.b), Byte(tint.a)};
    if (!texture || rgba[3] == 0) return;
    float z = NextDepth();
    triangles_ += 2;
    if (runs_.empty() || runs_.back().texture != texture)
        runs_.push_back({texture, static_cast<int>(translucent_.size()), 0});
    Push(translucent_, {x0, y0}, z, rgba, 0, 0);
    Push(translucent_, {x1, y0}, z, rgba, 1, 0);
    Push(translucent_, {x1, y1}, z, rgba, 1, 1);
    Push(translucent_, {x0, y0}, z, rgba, 0, 0);
    Push(translucent_, {x1, y1}, z, rgba, 1, 1);
    Push(translucent_, {x0, y1}, z, rgba, 0, 1);
    runs_.back().count += 6;
}

void Canvas2D::Flush() {
    if (opaque_.empty() && translucent_.empty()) {
        layer_ = 0;
        return;
    }
    // Opaque triangles nearest first, then the translucent ones in order.
    upload_.clear();
    upload_.reserve(opaque_.size() + translucent_.size());
    // Steps back three vertices at a time, reversing the triangles while keeping the vertex order
    // inside each one.
    for (size_t t = opaque_.size(); t >= 3; t -= 3) upload_.insert(upload_.end(), opaque_.begin() + (t - 3), opaque_.begin() + t);
    const int opaqueCount = static_cast<int>(upload_.size());
    upload_.insert(upload_.end(), translucent_.begin(), translucent_.end());

    const float w = static_cast<float>(width_), h = static_cast<float>(height_);
    glUseProgram(solid_);
    glUniform2f(solidScreenLoc_, w, h);
    glBindVertexArray(vao_);
    glBindBuffer(GL_ARRAY_BUFFER, vbo_);
    glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(upload_.size() * sizeof(Vertex)), upload_.data(), GL_STREAM_DRAW);
    glActiveTexture(GL_TEXTURE0);
    glDisable(GL_CULL_FACE);
    glEnable(GL_DEPTH_TEST);
    glDepthFunc(GL_LESS);
    // Depth writes have to be on before the clear, because glClear obeys the mask.
    glDepthMask(GL_TRUE);
    if (depthDirty_) glClear(GL_DEPTH_BUFFER_BIT);
    // A second batch starts again at layer 1, so the depths of this one must be cleared first or
    // they would hide it.
    depthDirty_ = true;
    if (opaqueCount > 0) {
        glDisable(GL_BLEND);
        glDrawArrays(GL_TRIANGLES, 0, opaqueCount);
    }
    if (!runs_.empty()) {
        glEnable(GL_BLEND);
        // Alpha has its own factors, so blending over an opaque pixel leaves its alpha at 1.
        glBlendFuncSeparate(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA, GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
        // Translucent shapes are tested but leave no depth. One at layer 3 is hidden by an opaque
        // triangle at layer 5, while one at layer 7 blends over it.
        glDepthMask(GL_FALSE);
        unsigned bound = 0;
        for (const Run& r : runs_) {
            unsigned want = r.texture == white_ ? solid_ : program_;
            if (want != bound) {
                glUseProgram(want);
                // Uniforms belong to a program; the solid one received its size at the start of
                // the flush.
                if (want == program_) glUniform2f(screenLoc_, w, h);
                bound = want;
            }
            if (want == program_) glBindTexture(GL_TEXTURE_2D, r.texture);
            glDrawArrays(GL_TRIANGLES, opaqueCount + r.first, r.count);
        }
        glDepthMask(GL_TRUE);
    }
    glBindVertexArray(0);
    opaque_.clear();
    translucent_.clear();
    runs_.clear();
    layer_ = 0;
}

}  // namespace jv
