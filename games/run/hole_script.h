#pragma once

#include "platform/engine/world.h"
#include "platform/render/shape_renderer.h"
#include "platform/ui/widgets.h"

namespace jv {

// A sprite that slowly fades towards NewColor (clear white), a little each frame.
class HoleScript : public Component {
public:
    Color NewColor{1, 1, 1, 0};
    Ref<ShapeRenderer> MyColor;

    void Start() override;
    void Update() override;

    static constexpr float kFadePerFrame = 0.001f;
};

}  // namespace jv
