/*
 * Supplies seat colours and names, places widgets on the reference screen, and turns button clicks
 * into messages to a game object.
 */
#include "platform/ui/widgets.h"

#include "platform/engine/trace.h"

namespace jv {

Color SeatColor(int seat) {
    static const Color kColors[] = {Color::Hex(0xE53935), Color::Hex(0x1E88E5), Color::Hex(0x43A047),
                                    Color::Hex(0xFDD835)};
    // The mask wraps the seat into 0..3, so seat 5 takes entry 1 and -1 takes entry 3.
    return kColors[seat & 3];
}

const char* SeatColorName(int seat) {
    static const char* kNames[] = {"Red", "Blue", "Green", "Yellow"};
    return kNames[seat & 3];
}

UIRect Widget::ScreenRect() const {
    // Centre-relative offsets accumulate up the widget parents; the root is
    // the screen centre (960, 540), y grows downwards on screen.
    float cx = rect.x, cy = rect.y;
    for (Transform* p = transform().parent(); p; p = p->parent()) {
        // Parents without a Widget add no offset, but the walk goes on past them.
        if (auto* w = p->gameObject().GetComponent<Widget>()) {
            cx += w->rect.x;
            cy += w->rect.y;
        }
    }
    // A root widget at (100, 50) sized 200x80 gets its top-left corner at (960, 450).
    return {960 + cx - rect.w / 2, 540 - cy - rect.h / 2, rect.w, rect.h};
}

void Text::SetText(const std::string& t) {
    // Setting the same text again leaves no trace line.
    if (t == text_) return;
    text_ = t;
    Trace::Emit("text", {{"object", gameObject().name}, {"text", t}});
}

void Button::Click() {
    if (!interactable || !isActiveAndEnabled()) return;
    GameObject* t = target ? target.get() : &gameObject();
    if (t && !operation.empty()) t->SendMessage(operation, argument);
}

Button* Button::FindActive(const std::string& nameOrOperation) {
    World& w = World::Current();
    // Names are tried on every button first, so a name match beats an operation match.
    for (Button* b : w.FindObjectsOfType<Button>())
        if (b->isActiveAndEnabled() && b->interactable && b->gameObject().name == nameOrOperation) return b;
    for (Button* b : w.FindObjectsOfType<Button>())
        if (b->isActiveAndEnabled() && b->interactable && b->operation == nameOrOperation) return b;
    return nullptr;
}

}  // namespace jv
