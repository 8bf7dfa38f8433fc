#include "platform/render/camera.h"

namespace jv {

namespace {
int gScreenW = 1920, gScreenH = 1080;
}

Camera* Camera::main() {
    if (GameObject* o = FindWithTag("MainCamera")) return o->GetComponent<Camera>();
    return nullptr;
}

void CameraManager::SetScreenSize(int width, int height) {
    if (width > 0 && height > 0) {
        gScreenW = width;
        gScreenH = height;
    }
}

float CameraManager::ScreenAspect() { return static_cast<float>(gScreenW) / static_cast<float>(gScreenH); }

void CameraManager::LateUpdate() {
    if (Camera* c = Camera::main()) c->orthographicSize = OrthographicSizeFor(horizontalResolution, ScreenAspect());
}

}  // namespace jv
