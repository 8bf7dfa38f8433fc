/*
 * Build lays out a see-through panel with a child named "Text", and SetLabel and Update look that
 * child up by the same name; rename it in one place and they quietly do nothing.
 */
#include "games/box/popup_label.h"

#include "platform/ui/widgets.h"
#include "shell/destroy_by_time.h"

namespace jv {

void PopupLabel::Build(GameObject& o, int fontSize, float r, float g, float b) {
    o.name = "ScorePopup";
    auto* panel = o.AddComponent<Panel>();
    panel->color = Color(0, 0, 0, 0);
    panel->rect = {0, 0, 300, 140};
    GameObject* label = CreateObject("Text", &o);
    auto* t = label->AddComponent<Text>();
    t->rect = {0, 0, 300, 140};
    t->fontSize = fontSize;
    t->color = Color(r, g, b, 1);
    o.AddComponent<PopupLabel>();
}

void PopupLabel::SetLabel(GameObject& popup, const std::string& text) {
    if (Transform* child = popup.transform().Find("Text"))
        if (auto* t = child->gameObject().GetComponent<Text>()) t->SetText(text);
}

void PopupLabel::Start() {
    Vector3 p = transform().position();
    // The world position is read once, here: (2, 1) puts the panel at (200, 100), and moving the
    // transform later does not move the label.
    if (auto* panel = GetComponent<Panel>()) panel->rect = {p.x * kPixelsPerUnit, p.y * kPixelsPerUnit, 300, 140};
    Destroy(&gameObject(), LifeTime);
}

void PopupLabel::Update() {
    age_ += Time::deltaTime();
    if (auto* panel = GetComponent<Panel>()) panel->rect.y += RiseSpeed * Time::deltaTime();
    // With LifeTime 1, alpha is 1 until 0.5 s and 0.5 at 0.75 s.
    if (Transform* child = transform().Find("Text"))
        if (auto* t = child->gameObject().GetComponent<Text>()) t->color.a = Clamp01(2 * (1 - age_ / LifeTime));  // fades over its second half
}

}  // namespace jv
