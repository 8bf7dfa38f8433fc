/*
 * Turns queued input events into seat button messages, stick values and UI button clicks, once per
 * frame. Key events are first mapped to a seat and then take the same PressSeat, ReleaseSeat and
 * SetSeatStick path as direct seat events. Game code polls the result through GetAxis and
 * GetKeyDown, while buttons push messages to their targets during Input.
 */
#include "platform/input/input.h"

#include <algorithm>
#include <cmath>

#include "platform/ui/widgets.h"

namespace jv {

// Held state makes repeats harmless: a second press before a release sends nothing.
void SeatButton::Press() {
    if (held_) return;
    held_ = true;
    if (auto* t = target.get(); t && !pressOp.empty()) t->SendMessage(pressOp);
}

// A click is completed by the release, so clickOp follows releaseOp. Without an earlier press
// neither is sent.
void SeatButton::Release() {
    if (!held_) return;
    held_ = false;
    if (auto* t = target.get()) {
        if (!releaseOp.empty()) t->SendMessage(releaseOp);
        if (!clickOp.empty()) t->SendMessage(clickOp);
    }
}

namespace {
std::vector<SeatButton*> SeatButtons(int seat) {
    std::vector<SeatButton*> out;
    for (SeatButton* b : World::Current().FindObjectsOfType<SeatButton>())
        if (b->seat == seat && b->isActiveAndEnabled()) out.push_back(b);
    return out;
}
}  // namespace

void InputSystem::SetSeatStick(int seat, Vector2 v) {
    // Four decimals, the precision a recorded script keeps, so a replay
    // feeds the game exactly what the live session did.
    auto q = [](float f) { return std::round(Clamp(f, -1, 1) * 10000.0f) / 10000.0f; };
    // For example 0.12346 becomes 1234.6, rounds to 1235 and is stored as 0.1235; 1.7 is first
    // clamped to 1.
    v = {q(v.x), q(v.y)};
    // The mask keeps the index within 0 to 3.
    sticks_[static_cast<size_t>(seat & 3)] = v;
}

void InputSystem::PressSeat(int seat) {
    held_[static_cast<size_t>(seat & 3)] = true;
    for (SeatButton* b : SeatButtons(seat)) b->Press();
}

void InputSystem::ReleaseSeat(int seat) {
    held_[static_cast<size_t>(seat & 3)] = false;
    for (SeatButton* b : SeatButtons(seat)) b->Release();
}

void InputSystem::Input() {
    keysDown_.clear();
    // Pending look is handed over for one frame and zeroed, so it is not reported again in the
    // next.
    look_ = pendingLook_;
    pendingLook_ = {};
    // The queue is emptied before any event runs, so events queued by a handler wait for the next
    // frame.
    auto events = std::move(queue_);
    queue_.clear();
    for (auto& e : events) {
        switch (e.kind) {
            case InputEvent::Kind::Press: PressSeat(e.seat); break;
            case InputEvent::Kind::Release: ReleaseSeat(e.seat); break;
            case InputEvent::Kind::Tap:
                // Both halves run in one frame, so a button at rest sends pressOp, releaseOp and
                // clickOp in a row.
                PressSeat(e.seat);
                ReleaseSeat(e.seat);
                break;
            case InputEvent::Kind::Stick: SetSeatStick(e.seat, e.stick); break;
            case InputEvent::Kind::KeyDown:
                // Recorded before the binding lookup, so keys that drive no seat can be polled
                // too.
                keysDown_.push_back(e.name);
                ApplyKey(e.name, true);
                break;
            case InputEvent::Kind::KeyUp: ApplyKey(e.name, false); break;
            case InputEvent::Kind::Click:
                if (Button* b = Button::FindActive(e.name)) b->Click();
                break;
        }
    }
}

void InputSystem::AfterSceneLoad() {
    // A new scene starts with every control at rest.
    sticks_ = {};
    held_ = {};
    // A key held across the load counts as up until its next KeyDown event.
    dirs_ = {};
}

// The first usable stick in creation order that names the axis wins; an axis no stick names reads
// 0.
float InputSystem::GetAxis(const std::string& axis) const {
    // Cars ask every frame: walk the world's list of sticks, no scan.
    for (Component* c : World::Current().ComponentsOfType<SeatStick>()) {
        auto* s = static_cast<SeatStick*>(c);
        // This list also holds inactive components, which FindObjectsOfType would have filtered
        // out.
        if (!s->isActiveAndEnabled() || s->gameObject().IsDestroying()) continue;
        if (s->horizontalAxis == axis) return sticks_[static_cast<size_t>(s->seat & 3)].x;
        if (s->verticalAxis == axis) return sticks_[static_cast<size_t>(s->seat & 3)].y;
    }
    return 0.0f;
}

bool InputSystem::KeyDownThisFrame(const std::string& key) const {
    return std::find(keysDown_.begin(), keysDown_.end(), key) != keysDown_.end();
}

// Names must match exactly, including case. A key without a row gets the default binding, and
// ApplyKey ignores a binding whose seat is negative.
InputSystem::KeyBinding InputSystem::BindingFor(const std::string& key) {
    using W = KeyBinding::What;
    struct Row {
        const char* key;
        int seat;
        W what;
    };
    static const Row kRows[] = {
        {"W", 0, W::Up}, {"S", 0, W::Down}, {"A", 0, W::Left}, {"D", 0, W::Right}, {"Space", 0, W::Button},
        {"Up", 1, W::Up}, {"Down", 1, W::Down}, {"Left", 1, W::Left}, {"Right", 1, W::Right},
        {"Right Ctrl", 1, W::Button},
        {"I", 2, W::Up}, {"K", 2, W::Down}, {"J", 2, W::Left}, {"L", 2, W::Right}, {"H", 2, W::Button},
        {"Keypad 8", 3, W::Up}, {"Keypad 5", 3, W::Down}, {"Keypad 4", 3, W::Left}, {"Keypad 6", 3, W::Right},
        {"Keypad 0", 3, W::Button},
    };
    for (const Row& r : kRows)
        if (key == r.key) return {r.seat, r.what};
    return {};
}

void InputSystem::RefreshKeyboardStick(int seat) {
    auto& d = dirs_[static_cast<size_t>(seat)];
    // Opposite keys cancel: Left and Right together give 1 - 1 = 0. Up with Right gives (1, 1),
    // which is not scaled to unit length.
    Vector2 v{(d[3] ? 1.0f : 0.0f) - (d[2] ? 1.0f : 0.0f), (d[0] ? 1.0f : 0.0f) - (d[1] ? 1.0f : 0.0f)};
    SetSeatStick(seat, v);
}

void InputSystem::ApplyKey(const std::string& key, bool down) {
    // Only the press acts; Escape has no row in the table, so its release does nothing.
    if (down && key == "Escape") {
        HandleBack();
        return;
    }
    KeyBinding b = BindingFor(key);
    if (b.seat < 0) return;
    if (down) NoteDevice(b.seat, SeatDevice::Keys);
    using W = KeyBinding::What;
    if (b.what == W::Button) {
        if (down) PressSeat(b.seat);
        else ReleaseSeat(b.seat);
        return;
    }
    // This order, up, down, left, right, must match the indexes RefreshKeyboardStick reads.
    int index = b.what == W::Up ? 0 : b.what == W::Down ? 1 : b.what == W::Left ? 2 : 3;
    dirs_[static_cast<size_t>(b.seat)][static_cast<size_t>(index)] = down;
    RefreshKeyboardStick(b.seat);
}

void InputSystem::HandleBack() {
    // The scene marks its back buttons and the one drawn on top (the last
    // made: an open dialog over its screen) is pressed; otherwise an
    // end-of-match main-menu button.
    Button* back = nullptr;
    // No early exit: the list is in creation order, so each match replaces an older one.
    for (Button* b : World::Current().FindObjectsOfType<Button>())
        if (b->isBackButton && b->interactable && b->isActiveAndEnabled()) back = b;
    if (!back) back = Button::FindActive("MainMenuButton");
    if (back) back->Click();
}

namespace Input {
// Needs a current World, and creates the system on first use.
InputSystem& System() { return World::Current().System<InputSystem>(); }
float GetAxis(const std::string& axisName) { return System().GetAxis(axisName); }
bool GetKeyDown(const std::string& key) { return System().KeyDownThisFrame(key); }
}  // namespace Input

}  // namespace jv
