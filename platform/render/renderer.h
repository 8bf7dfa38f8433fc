#pragma once

#include <memory>
#include <string>
#include <vector>

#include "platform/engine/world.h"
#include "platform/host/desktop_host.h"
#include "platform/render/camera.h"
#include "platform/render/gl_surface.h"
#include "platform/render/text_cache.h"

namespace jv {

class Canvas2D;
class MeshPass;
class Painter;

// Draws a world with OpenGL into a surface: the window's framebuffer, or an
// off-screen one for screenshots and tests. Both go through this one path,
// with the GL context of the surface current.
// Order: background, 3D meshes (depth buffer), 2D shapes (sorting order,
// then distance), widgets, host overlays.
class Renderer {
public:
    explicit Renderer(RenderSurface& surface, std::string fontPath = FindFontFile());
    ~Renderer();
    Renderer(const Renderer&) = delete;
    Renderer& operator=(const Renderer&) = delete;

    // The whole frame except host overlays; does not present.
    void Draw(World& world);
    void DrawOverlays(const std::vector<HostOverlay>& overlays);

    TextCache& text() { return text_; }
    // The camera of the last Draw.
    const CameraView& view() const { return view_; }
    int width() const { return width_; }
    int height() const { return height_; }

    struct Stats {
        int shapes = 0, widgets = 0;
        int faces = 0;  // 3D triangles drawn
        int triangles2D = 0;  // triangles and text quads' halves of the 2D pass
    };
    const Stats& stats() const { return stats_; }

private:
    void DrawMeshes(World& world, Painter& p);
    void DrawShapes(World& world, Painter& p);
    void DrawWidgets(World& world, Painter& p);

    RenderSurface& surface_;
    std::unique_ptr<Canvas2D> canvas_;
    std::unique_ptr<MeshPass> meshes_;
    TextCache text_;
    CameraView view_;
    int width_ = 1, height_ = 1;
    Stats stats_;
};

}  // namespace jv
