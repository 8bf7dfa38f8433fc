/*
 * Freezes a camera's transform and lens settings into a few numbers, then maps world points to
 * pixels and pixels back to a world plane with them. The constructor clamps sizes, clip distances
 * and the field of view once, so the mapping methods divide by the derived scales without checking
 * them. The reported window size lives apart, in file-wide variables from which the manager
 * derives the main camera's orthographic size. A view copies that size, so the manager has to run
 * before the view is built.
 */
#include "platform/render/camera.h"

#include <algorithm>
#include <cmath>

namespace jv {

namespace {
int gScreenW = 1920, gScreenH = 1080;
}

Camera* Camera::main() {
    if (GameObject* o = FindWithTag("MainCamera")) return o->GetComponent<Camera>();
    return nullptr;
}

CameraView::CameraView(const Camera& camera, int width, int height) {
    width_ = std::max(1, width);
    height_ = std::max(1, height);
    position_ = camera.transform().position();
    rotation_ = camera.transform().rotation();
    inverseRotation_ = rotation_.Inverse();
    orthographic_ = camera.orthographic;
    near_ = std::max(0.001f, camera.nearClip);
    far_ = std::max(near_ + 0.001f, camera.farClip);
    float size = std::max(0.001f, camera.orthographicSize);
    float fov = Clamp(camera.fieldOfView, 1.0f, 179.0f);
    // Half the height over the tangent of half the angle: 1080 pixels at 60 degrees give 540 /
    // 0.577, about 935.
    focal_ = static_cast<float>(height_) * 0.5f / std::tan(fov * 0.5f * kDeg2Rad);
    // Perspective scenes still report a scale for 2D helpers: the one at the
    // distance from the camera to the z = 0 plane.
    ppu_ = orthographic_ ? static_cast<float>(height_) / (2.0f * size)
                         : focal_ / std::max(near_, std::fabs(position_.z));
}

CameraView CameraView::Default(int width, int height) {
    CameraView v;
    v.width_ = std::max(1, width);
    v.height_ = std::max(1, height);
    v.ppu_ = static_cast<float>(v.height_) / (2.0f * 5.4f);
    return v;
}

Vector3 CameraView::ProjectCameraSpace(Vector3 c) const {
    float hw = static_cast<float>(width_) * 0.5f, hh = static_cast<float>(height_) * 0.5f;
    if (orthographic_) return {hw + c.x * ppu_, hh - c.y * ppu_, c.z};
    // Avoids a division by zero. The depth goes back unclamped, so WorldToScreen can still report
    // a point behind the near plane.
    float z = std::max(c.z, 1e-4f);
    return {hw + c.x / z * focal_, hh - c.y / z * focal_, c.z};
}

bool CameraView::WorldToScreen(Vector3 world, Vector3& screen) const {
    Vector3 c = ToCameraSpace(world);
    screen = ProjectCameraSpace(c);
    return orthographic_ || c.z >= near_;
}

Vector3 CameraView::ScreenToWorld(Vector2 pixel, float planeZ) const {
    float hw = static_cast<float>(width_) * 0.5f, hh = static_cast<float>(height_) * 0.5f;
    if (orthographic_) {
        Vector3 c{(pixel.x - hw) / ppu_, (hh - pixel.y) / ppu_, 0};
        Vector3 w = position_ + rotation_ * c;
        // Slide along the view direction onto the plane.
        Vector3 fwd = rotation_ * Vector3{0, 0, 1};
        if (std::fabs(fwd.z) > 1e-6f) w = w + fwd * ((planeZ - w.z) / fwd.z);
        return w;
    }
    Vector3 dir = (rotation_ * Vector3{(pixel.x - hw) / focal_, (hh - pixel.y) / focal_, 1}).normalized();
    // A ray parallel to the plane has no meeting point; the camera's own position is the fallback.
    if (std::fabs(dir.z) < 1e-6f) return position_;
    float t = (planeZ - position_.z) / dir.z;
    return position_ + dir * t;
}

void CameraManager::SetScreenSize(int width, int height) {
    // A zero or negative size is ignored, which keeps ScreenAspect's division valid.
    if (width > 0 && height > 0) {
        gScreenW = width;
        gScreenH = height;
    }
}

float CameraManager::ScreenAspect() { return static_cast<float>(gScreenW) / static_cast<float>(gScreenH); }

void CameraManager::Apply() {
    // With 1920, a 16:9 screen gets 5.4 and a 4:3 screen 7.2; both show 19.2 units across.
    if (Camera* c = Camera::main()) c->orthographicSize = OrthographicSizeFor(horizontalResolution, ScreenAspect());
}

void CameraManager::LateUpdate() { Apply(); }

}  // namespace jv
