#pragma once

#include <string>

#include "platform/engine/world.h"

namespace jv {

// A score label that rises from where it was made and fades: a transparent
// panel with a child "Text". Made at a world position; the match scenes
// show 100 reference pixels per world unit with the camera on the origin.
class PopupLabel : public Component {
public:
    float RiseSpeed = 120;  // reference pixels per second
    float LifeTime = 1.0f;

    void Start() override;
    void Update() override;

    static constexpr float kPixelsPerUnit = 100;
    // The template: a popup of `fontSize` in `color` with an empty "Text".
    static void Build(GameObject& o, int fontSize, float r, float g, float b);
    // The label of a copy of the template.
    static void SetLabel(GameObject& popup, const std::string& text);

private:
    float age_ = 0;
};

}  // namespace jv
