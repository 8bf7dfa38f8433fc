#pragma once

#include <cstdint>
#include <vector>

#include <SDL.h>
#include <SDL_image.h>

#include "platform/engine/world.h"
#include "platform/render/camera.h"
#include "platform/render/gl_surface.h"

namespace jv::test {

// An off-screen GL surface on Mesa's surfaceless EGL, the path screenshots take.
struct OffscreenTarget {
    OffscreenSurface surface;
    OffscreenTarget(int w, int h) : surface(w, h) {}
    // 0xRRGGBB at a pixel.
    std::uint32_t Rgb(int x, int y) { return surface.Rgb(x, y); }
    // For a look at a failing picture.
    void Save(const char* path) {
        int w = 0, h = 0;
        surface.Size(w, h);
        std::vector<std::uint8_t> px = surface.ReadPixels();
        SDL_Surface* s = SDL_CreateRGBSurfaceWithFormatFrom(px.data(), w, h, 32, w * 4, SDL_PIXELFORMAT_RGBA32);
        IMG_SavePNG(s, path);
        SDL_FreeSurface(s);
    }
};

// Drawing tells CameraManager the screen shape, which is process-wide; put
// back the headless 16:9 so later tests see what the runner sees.
struct ScreenSizeGuard {
    ~ScreenSizeGuard() { CameraManager::SetScreenSize(1920, 1080); }
};

// "Main Camera" with a camera and a CameraManager, as the scenes make it.
inline Camera* AddMainCamera(World& world, Color background, float horizontalResolution = 1920) {
    GameObject* cam = world.CreateObject("Main Camera");
    cam->tag = "MainCamera";
    auto* c = cam->AddComponent<Camera>();
    c->background = background;
    cam->transform().SetPosition({0, 0, -10});
    cam->AddComponent<CameraManager>()->horizontalResolution = horizontalResolution;
    return c;
}

}  // namespace jv::test
