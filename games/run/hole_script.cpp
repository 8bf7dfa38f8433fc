/*
 * Moves the sprite's colour a thousandth of the remaining gap per frame, so the fade slows as it
 * nears NewColor.
 */
#include "games/run/hole_script.h"

namespace jv {

void HoleScript::Start() { MyColor = GetComponent<ShapeRenderer>(); }

void HoleScript::Update() {
    ShapeRenderer* sr = MyColor.get();
    if (!sr) return;
    Color& c = sr->color;
    c = {Lerp(c.r, NewColor.r, kFadePerFrame), Lerp(c.g, NewColor.g, kFadePerFrame),
         Lerp(c.b, NewColor.b, kFadePerFrame), Lerp(c.a, NewColor.a, kFadePerFrame)};
}

}  // namespace jv
