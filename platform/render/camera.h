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
};

// Keeps the visible world width at horizontalResolution / 100 units on
// every screen shape by setting the main camera's orthographic size.
class CameraManager : public Component {
public:
    float horizontalResolution = 1920;
    void LateUpdate() override;
    // The screen shape the renderer reports; 16:9 until a window exists.
    static void SetScreenSize(int width, int height);
    static float ScreenAspect();
    static float OrthographicSizeFor(float horizontalResolution, float aspect) {
        return horizontalResolution / aspect / 200.0f;
    }
};

}  // namespace jv
