#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace jv {

// Where the renderer's frames go. The renderer binds the surface, reads its
// size each frame and draws with the GL context that is current.
class RenderSurface {
public:
    virtual ~RenderSurface() = default;
    // Drawable size in pixels.
    virtual void Size(int& width, int& height) const = 0;
    // Makes the surface the draw target (its framebuffer, its viewport).
    virtual void Bind() = 0;
};

// The window's default framebuffer; the window owns the context.
class DefaultFramebuffer : public RenderSurface {
public:
    DefaultFramebuffer(int width, int height) : w_(width), h_(height) {}
    void Resize(int width, int height) { w_ = width, h_ = height; }
    void Size(int& width, int& height) const override { width = w_, height = h_; }
    void Bind() override;

private:
    int w_, h_;
};

// A frame drawn with no display at all: a GL 3.3 core context on Mesa's
// surfaceless EGL platform (one per process, made current on first use)
// and a framebuffer object with colour and depth renderbuffers.
class OffscreenSurface : public RenderSurface {
public:
    OffscreenSurface(int width, int height);
    ~OffscreenSurface() override;
    OffscreenSurface(const OffscreenSurface&) = delete;
    OffscreenSurface& operator=(const OffscreenSurface&) = delete;

    // False when no headless context could be made; error() says why.
    bool ok() const { return fbo_ != 0; }
    const std::string& error() const { return error_; }

    void Size(int& width, int& height) const override { width = w_, height = h_; }
    void Bind() override;

    // The picture as RGBA bytes, top row first, alpha forced opaque.
    std::vector<std::uint8_t> ReadPixels();
    // 0xRRGGBB at a pixel (y grows downwards); waits for the drawing to end.
    std::uint32_t Rgb(int x, int y);

private:
    int w_, h_;
    unsigned fbo_ = 0, colour_ = 0, depth_ = 0;
    std::string error_;
};

// Makes the process's headless context current; false (and why) when the
// machine has no EGL surfaceless platform.
bool MakeHeadlessContextCurrent(std::string& error);

// Shader source prefix for the context that is current: GLSL 3.30 core on
// the desktop, GLSL ES 3.00 on a phone. The shader bodies keep to the
// subset the two share.
const char* GlslHeader();
// Links a vertex and a fragment shader; 0 (and a message on stderr) on failure.
unsigned BuildProgram(const char* name, const std::string& vertexBody, const std::string& fragmentBody);

}  // namespace jv
