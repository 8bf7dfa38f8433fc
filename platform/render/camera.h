#pragma once

#include "platform/engine/world.h"
#include "platform/ui/widgets.h"

namespace jv {

// A scene's camera. 2D scenes look down the z axis with an orthographic
// view `orthographicSize` world units high (half-height); 3D scenes use a
// perspective view from the camera's transform.
class Camera : public Component {
public:
    bool orthographic = true;
    float orthographicSize = 5.4f;
    float fieldOfView = 60.0f;  // vertical, degrees
    float nearClip = 0.1f, farClip = 500.0f;
    Color background = Color::Hex(0x2B3A55);

    static Camera* main();  // the camera on the object tagged "MainCamera"

    // World units across the screen width of an orthographic view.
    float VisibleWorldWidth(float aspect) const { return orthographicSize * 2.0f * aspect; }
};

// A camera frozen for one draw on a screen of width x height pixels: the
// transform is read once, then every point goes through the same maths.
// Screen y grows downwards; depth is the distance along the view direction.
class CameraView {
public:
    CameraView() = default;
    CameraView(const Camera& camera, int width, int height);
    // The view used when a scene has no camera: orthographic, 5.4 high, at the origin.
    static CameraView Default(int width, int height);

    Vector3 ToCameraSpace(Vector3 world) const { return inverseRotation_ * (world - position_); }
    // Camera space to pixels (x, y) and depth (z); perspective needs z >= near.
    Vector3 ProjectCameraSpace(Vector3 c) const;
    // False when the point is behind the near plane.
    bool WorldToScreen(Vector3 world, Vector3& screen) const;
    // A pixel back to the world plane z = planeZ.
    Vector3 ScreenToWorld(Vector2 pixel, float planeZ = 0) const;

    bool orthographic() const { return orthographic_; }
    float nearClip() const { return near_; }
    float farClip() const { return far_; }
    // Pixels per world unit at the focus (orthographic: everywhere).
    float pixelsPerUnit() const { return ppu_; }
    // Perspective: pixels across one unit at depth 1.
    float focalPixels() const { return focal_; }
    float VisibleWorldWidth() const { return width_ / ppu_; }
    Vector3 position() const { return position_; }
    Quaternion rotation() const { return rotation_; }
    int width() const { return width_; }
    int height() const { return height_; }

private:
    Vector3 position_{0, 0, -10};
    Quaternion rotation_{}, inverseRotation_{};
    bool orthographic_ = true;
    float ppu_ = 100;     // orthographic
    float focal_ = 100;   // perspective: pixels at depth 1
    float near_ = 0.1f, far_ = 500.0f;
    int width_ = 1920, height_ = 1080;
};

// Keeps the visible world width at horizontalResolution / 100 units on
// every screen shape by setting the main camera's orthographic size.
class CameraManager : public Component {
public:
    float horizontalResolution = 1920;
    void LateUpdate() override;
    // Sets the main camera for the current screen shape. The renderer also
    // calls it right before drawing, so even the first frame of a scene is
    // framed for the window it is shown in.
    void Apply();
    // The screen shape the renderer reports; 16:9 until a window exists.
    static void SetScreenSize(int width, int height);
    static float ScreenAspect();
    static float OrthographicSizeFor(float horizontalResolution, float aspect) {
        return horizontalResolution / aspect / 200.0f;
    }
};

}  // namespace jv
