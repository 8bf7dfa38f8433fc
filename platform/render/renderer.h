#pragma once

#include <memory>
#include <string>
#include <vector>

#include "platform/engine/world.h"
#include "platform/host/desktop_host.h"
#include "platform/render/camera.h"
#include "platform/render/text_cache.h"

struct SDL_Renderer;

namespace jv {

class Painter;

// Draws a world into an SDL renderer: the window's, or a software renderer
// on an off-screen surface for screenshots. Both go through this one path.
// Order: background, 3D meshes (far faces first), 2D shapes (sorting order,
// then distance), widgets, host overlays.
class Renderer {
public:
    explicit Renderer(SDL_Renderer* renderer, std::string fontPath = FindFontFile());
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
        int shapes = 0, faces = 0, widgets = 0;
    };
    const Stats& stats() const { return stats_; }

private:
    void DrawMeshes(World& world, Painter& p);
    void DrawShapes(World& world, Painter& p);
    void DrawWidgets(World& world, Painter& p);

    SDL_Renderer* renderer_;
    TextCache text_;
    CameraView view_;
    int width_ = 1, height_ = 1;
    Stats stats_;
};

}  // namespace jv
