#pragma once

#include <SDL.h>

#include "platform/engine/world.h"
#include "platform/render/camera.h"

namespace jv::test {

// A software renderer on an off-screen surface, the path screenshots take.
struct OffscreenTarget {
    SDL_Surface* surface = nullptr;
    SDL_Renderer* renderer = nullptr;
    OffscreenTarget(int w, int h) {
        surface = SDL_CreateRGBSurfaceWithFormat(0, w, h, 32, SDL_PIXELFORMAT_ARGB8888);
        renderer = SDL_CreateSoftwareRenderer(surface);
    }
    ~OffscreenTarget() {
        SDL_DestroyRenderer(renderer);
        SDL_FreeSurface(surface);
    }
    OffscreenTarget(const OffscreenTarget&) = delete;
    OffscreenTarget& operator=(const OffscreenTarget&) = delete;

    // 0xRRGGBB at a pixel.
    Uint32 Rgb(int x, int y) const {
        auto* row = static_cast<const Uint8*>(surface->pixels) + y * surface->pitch;
        return reinterpret_cast<const Uint32*>(row)[x] & 0xFFFFFF;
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
