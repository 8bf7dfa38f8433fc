/*
 * Moves its own object up in world units each frame, then derives the child label's canvas
 * position and alpha afresh from that position and the age.
 */
#include "games/colour_dash/score_popup.h"

#include "platform/engine/game_object.h"
#include "platform/ui/widgets.h"

namespace jv {

namespace {
// The match cameras show 10.8 world units over the 1080 reference pixels.
constexpr float kPixelsPerUnit = 100;
}  // namespace

void ScorePopup::Start() {
    PlaceLabel();
    Destroy(&gameObject(), LifeTime);
}

void ScorePopup::Update() {
    age_ += Time::deltaTime();
    transform().Translate({0, RiseSpeed * Time::deltaTime(), 0});
    PlaceLabel();
}

void ScorePopup::PlaceLabel() {
    Transform* t = transform().Find("Text");
    if (!t) return;
    auto* label = t->gameObject().GetComponent<Text>();
    if (!label) return;
    Vector2 at = transform().position2D() + Vector2{0, 0.6f};
    // A popup at (1, 2) puts its label at (100, 260).
    label->rect.x = at.x * kPixelsPerUnit;
    label->rect.y = at.y * kPixelsPerUnit;
    // With LifeTime 1, age 0.25 gives alpha 0.75; the clamp stops it going negative.
    label->color.a = Clamp01(1.0f - age_ / LifeTime);
}

}  // namespace jv
