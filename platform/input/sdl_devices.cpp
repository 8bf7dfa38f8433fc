/*
 * Turns raw SDL keyboard, mouse, touch and gamepad events into queued seat events. HandleEvent
 * updates the raw state (pointer claims, key arrays, pads), and Held and StickOf merge those
 * sources into one button and one stick per seat. Button changes are queued as the event comes in,
 * while stick changes wait for Frame. sentHeld_ and sentStick_ remember what was last queued, so
 * an unchanged button or stick is not queued again. The public calls that change this state run
 * SyncScene first, so claims and presses from an earlier scene are dropped before new input is
 * read.
 */
#include "platform/input/sdl_devices.h"

#include <algorithm>
#include <cmath>

#include "platform/render/ui_layout.h"
#include "platform/ui/widgets.h"

namespace jv {

namespace {

constexpr float kPadDeadZone = 0.25f;
// First half of the mouse's PointerKey, with 0 as the second, so the mouse shares pointers_ with
// the fingers.
constexpr std::int64_t kMouseTouchId = -1;

// Rounds to four decimals, so 0.123456 becomes 0.1235. Jitter that rounds to the same step
// compares equal in Frame and queues nothing.
float Quantise(float v) { return std::round(Clamp(v, -1, 1) * 10000.0f) / 10000.0f; }

// Shortens a vector longer than 1 and keeps its direction. A zero vector never reaches the
// division.
Vector2 ClampLength(Vector2 v) {
    float m = v.magnitude();
    return m > 1 ? v / m : v;
}

// Opposite keys cancel out. Up and right together give (1, 1), which is shortened to about (0.71,
// 0.71).
Vector2 FromDirs(const std::array<bool, 4>& d) {
    Vector2 v{(d[3] ? 1.0f : 0.0f) - (d[2] ? 1.0f : 0.0f), (d[0] ? 1.0f : 0.0f) - (d[1] ? 1.0f : 0.0f)};
    // Diagonals are as strong as straight moves, as on an analogue stick.
    return ClampLength(v);
}

// All six act as the same seat button. Pad::buttons records which are down, so letting go of one
// while another is held does not release the seat.
bool IsPadSeatButton(int b) {
    return b == SDL_CONTROLLER_BUTTON_A || b == SDL_CONTROLLER_BUTTON_B || b == SDL_CONTROLLER_BUTTON_X ||
           b == SDL_CONTROLLER_BUTTON_Y || b == SDL_CONTROLLER_BUTTON_LEFTSHOULDER ||
           b == SDL_CONTROLLER_BUTTON_RIGHTSHOULDER;
}

// The index fits both dpad and keyDirs_, in the order up, down, left, right that FromDirs reads.
int PadDirIndex(int b) {
    switch (b) {
        case SDL_CONTROLLER_BUTTON_DPAD_UP: return 0;
        case SDL_CONTROLLER_BUTTON_DPAD_DOWN: return 1;
        case SDL_CONTROLLER_BUTTON_DPAD_LEFT: return 2;
        case SDL_CONTROLLER_BUTTON_DPAD_RIGHT: return 3;
        default: return -1;
    }
}

// A seat's on-screen control and where it is on the window.
struct Control {
    int seat;
    bool stick;
    PixelRect rect;
};

// Sticks are listed before buttons, so where the enlarged areas of both overlap, PointerDown's
// first match is the stick. Masking the seat with 3 keeps it a valid index into the per-seat
// arrays.
std::vector<Control> Controls(World& world, const UiLayout& layout) {
    std::vector<Control> out;
    for (SeatStick* s : world.FindObjectsOfType<SeatStick>())
        if (s->isActiveAndEnabled())
            if (auto* w = s->gameObject().GetComponent<Widget>()) out.push_back({s->seat & 3, true, layout.Place(*w)});
    for (SeatButton* b : world.FindObjectsOfType<SeatButton>())
        if (b->isActiveAndEnabled())
            if (auto* w = b->gameObject().GetComponent<Widget>()) out.push_back({b->seat & 3, false, layout.Place(*w)});
    return out;
}

// Scales about the centre: with k = 1.3 a rectangle 100 wide gains 15 on each side.
PixelRect Grow(const PixelRect& r, float k) {
    return {r.cx() - r.w * k * 0.5f, r.cy() - r.h * k * 0.5f, r.w * k, r.h * k};
}

}  // namespace

SdlDevices::SdlDevices(World& world) : world_(world) {}

// Each pad owns its SDL handle; a pad attached without one has nothing to close.
SdlDevices::~SdlDevices() {
    for (Pad& p : pads_)
        if (p.controller) SDL_GameControllerClose(p.controller);
}

// SDL gives an empty name for a scancode it cannot name. The default binding returned then has
// seat -1, which Key treats as a key of no seat.
InputSystem::KeyBinding SdlDevices::BindingForScancode(SDL_Scancode sc) {
    const char* name = SDL_GetScancodeName(sc);
    if (!name || !*name) return {};
    return InputSystem::BindingFor(name);
}

bool SdlDevices::HasBackTarget(World& world) {
    // The same search as InputSystem::HandleBack.
    for (Button* b : world.FindObjectsOfType<Button>())
        if (b->isBackButton && b->interactable && b->isActiveAndEnabled()) return true;
    return Button::FindActive("MainMenuButton") != nullptr;
}

// The listener must run first, because the event is moved away on the next step. Pointer look and
// device notes go straight to the InputSystem and are not reported here.
void SdlDevices::Queue(InputEvent e) {
    if (onEvent) onEvent(e);
    world_.System<InputSystem>().Queue(std::move(e));
}

void SdlDevices::SyncScene() {
    if (world_.sceneLoadCount() == loads_) return;
    loads_ = world_.sceneLoadCount();
    // A new scene starts with every control at rest (the InputSystem forgot
    // them too). A finger or key still down from the last scene presses
    // nothing here: it has to be lifted and pressed again.
    pointers_.clear();
    keyButton_ = {};
    for (Pad& p : pads_) p.buttons.clear();
    // Cleared without queuing a release. When a button held across the load is let go later, held
    // and sent are both false, so nothing is sent.
    sentHeld_ = {};
    sentStick_ = {};
}

// Any one source is enough, so a seat stays held until its key, pad buttons and fingers have all
// let go.
bool SdlDevices::Held(int seat) const {
    if (keyButton_[static_cast<size_t>(seat)]) return true;
    for (const Pad& p : pads_)
        if (p.seat == seat && !p.buttons.empty()) return true;
    for (const auto& [key, c] : pointers_)
        if (c.kind == Claim::Kind::SeatButton && c.seat == seat) return true;
    return false;
}

// The first source that applies wins: a finger on the stick, then a pad tilted past the dead zone,
// then keys and d-pad together. A finger resting at the stick's centre still wins and gives zero.
Vector2 SdlDevices::StickOf(int seat) const {
    for (const auto& [key, c] : pointers_)
        if (c.kind == Claim::Kind::SeatStick && c.seat == seat) return c.value;
    for (const Pad& p : pads_) {
        if (p.seat != seat) continue;
        // The range beyond the dead zone is stretched back to 0..1, so the value does not jump at
        // the edge: a tilt of 0.625 gives (0.625 - 0.25) / 0.75 = 0.5. Tilts into a corner can
        // exceed length 1, hence the clamp.
        float m = p.axis.magnitude();
        if (m > kPadDeadZone) return ClampLength(p.axis * ((m - kPadDeadZone) / (1 - kPadDeadZone) / m));
    }
    // A copy, so merging the d-pad in does not change the recorded keys.
    std::array<bool, 4> dirs = keyDirs_[static_cast<size_t>(seat)];
    for (const Pad& p : pads_)
        if (p.seat == seat)
            for (size_t i = 0; i < 4; ++i) dirs[i] = dirs[i] || p.dpad[i];
    return FromDirs(dirs);
}

// Must follow each change to a button source. If a key goes down, then a finger, then the key
// comes up, one Press is queued, and the Release waits for the finger.
void SdlDevices::RefreshButton(int seat) {
    bool held = Held(seat);
    auto& sent = sentHeld_[static_cast<size_t>(seat)];
    if (held == sent) return;
    sent = held;
    // Queued at once, not at the next frame, so a tap shorter than a frame
    // still arrives as a press and a release.
    Queue({held ? InputEvent::Kind::Press : InputEvent::Kind::Release, seat, {}, {}});
}

// However many motions arrived since the last call, only the latest stick position of each seat is
// sent.
void SdlDevices::Frame() {
    SyncScene();
    for (int seat = 0; seat < kSeatCount; ++seat) {
        Vector2 v = StickOf(seat);
        v = {Quantise(v.x), Quantise(v.y)};
        auto& sent = sentStick_[static_cast<size_t>(seat)];
        if (v == sent) continue;
        sent = v;
        Queue({InputEvent::Kind::Stick, seat, v, {}});
    }
}

// --- gamepads ---------------------------------------------------------------------------

SdlDevices::Pad* SdlDevices::FindPad(SDL_JoystickID id) {
    // The result points into pads_, so it must not be kept across adding or erasing a pad.
    for (Pad& p : pads_)
        if (p.id == id) return &p;
    return nullptr;
}

int SdlDevices::SeatOfPad(SDL_JoystickID id) const {
    for (const Pad& p : pads_)
        if (p.id == id) return p.seat;
    return -1;
}

// Going through pads_ in arrival order gives a freed seat to the pad that has waited longest. Pads
// that have a seat keep it: if the pad on seat 1 of four leaves, a waiting fifth pad gets seat 1
// and the others stay.
void SdlDevices::AssignPads() {
    for (Pad& p : pads_) {
        if (p.seat >= 0) continue;
        for (int seat = 0; seat < kSeatCount; ++seat) {
            bool taken = std::any_of(pads_.begin(), pads_.end(), [&](const Pad& q) { return q.seat == seat; });
            if (!taken) {
                p.seat = seat;
                break;
            }
        }
    }
}

int SdlDevices::AttachPad(SDL_JoystickID id, SDL_GameController* controller) {
    SyncScene();
    if (Pad* p = FindPad(id)) {
        // SDL reports pads present at start-up as added; keep the first handle.
        if (controller && controller != p->controller) SDL_GameControllerClose(controller);
        return p->seat;
    }
    // The new entry takes over the handle, which is closed by DetachPad or the destructor.
    Pad p;
    p.id = id;
    p.controller = controller;
    pads_.push_back(p);
    AssignPads();
    // AssignPads changes seats but not the order, so the new pad is still last.
    return pads_.back().seat;
}

void SdlDevices::DetachPad(SDL_JoystickID id) {
    SyncScene();
    auto it = std::find_if(pads_.begin(), pads_.end(), [&](const Pad& p) { return p.id == id; });
    if (it == pads_.end()) return;
    // Read before the erase, which destroys the entry.
    int seat = it->seat;
    if (it->controller) SDL_GameControllerClose(it->controller);
    pads_.erase(it);
    AssignPads();
    // Sends the Release for a button that was down when the pad went away. It comes after
    // AssignPads so that a successor already holding a button keeps the seat held without a
    // release in between.
    if (seat >= 0) RefreshButton(seat);
    // A waiting pad may have taken the seat while a button of it is down.
    for (Pad& p : pads_)
        if (p.seat >= 0) RefreshButton(p.seat);
}

// --- keyboard ---------------------------------------------------------------------------

void SdlDevices::Key(SDL_Scancode sc, bool down) {
    InputSystem::KeyBinding b = BindingForScancode(sc);
    using W = InputSystem::KeyBinding::What;
    if (b.seat >= 0) {
        auto seat = static_cast<size_t>(b.seat);
        if (down) world_.System<InputSystem>().NoteDevice(b.seat, SeatDevice::Keys);
        switch (b.what) {
            case W::Up: keyDirs_[seat][0] = down; break;
            case W::Down: keyDirs_[seat][1] = down; break;
            case W::Left: keyDirs_[seat][2] = down; break;
            case W::Right: keyDirs_[seat][3] = down; break;
            case W::Button:
                keyButton_[seat] = down;
                RefreshButton(b.seat);
                break;
            case W::None: break;
        }
        // Seat keys stop here: they reach the queue as seat presses and stick values, not as
        // KeyDown or KeyUp.
        return;
    }
    // SDL reports Android's Back button as AC_BACK. Both halves of the keystroke are queued on the
    // press and the real release is ignored, so a pad button that sends only the press works too.
    if (sc == SDL_SCANCODE_ESCAPE || sc == SDL_SCANCODE_AC_BACK) {
        if (!down) return;
        if (onBack && onBack()) return;
        Queue({InputEvent::Kind::KeyDown, 0, {}, "Escape"});
        Queue({InputEvent::Kind::KeyUp, 0, {}, "Escape"});
        return;
    }
    const char* name = SDL_GetScancodeName(sc);
    if (!name || !*name) return;
    Queue({down ? InputEvent::Kind::KeyDown : InputEvent::Kind::KeyUp, 0, {}, name});
}

// --- pointers ---------------------------------------------------------------------------

void SdlDevices::PointerDown(PointerKey key, float x, float y, int w, int h) {
    PointerUp(key, x, y, w, h);  // a lost up event must not leave a claim behind
    Claim c;
    // The blocked touch is stored as an inert claim, neither a control's nor free. Its later moves
    // and release therefore do nothing, even if the block ends while the finger is down.
    if (blockPointers) {
        pointers_[key] = c;
        return;
    }
    UiLayout layout(w, h);
    // Ordinary buttons are tested before seat controls, so a button lying over a seat's corner
    // gets the touch.
    if (Button* b = layout.HitButton(world_, x, y)) {
        // A disabled button still swallows the touch, as it looks like a button.
        if (b->interactable) {
            c.kind = Claim::Kind::UiButton;
            c.button = b;
            b->pressed = true;
        }
        pointers_[key] = c;
        return;
    }
    // Must outlive chosen, which points into it.
    auto controls = Controls(world_, layout);
    const Control* chosen = nullptr;
    bool onControl = false;
    // A touch on (or just beside) a control is that control's.
    for (auto& ctl : controls)
        if (Grow(ctl.rect, 1.3f).Contains(x, y)) {
            chosen = &ctl;
            onControl = true;
            break;
        }
    // Elsewhere it belongs to the seat whose corner of the window it is in.
    if (!chosen) {
        // Corners are quarters of the window. In a 1920 by 1080 window a touch at (300, 900) goes
        // to a control whose centre lies bottom left, a stick being preferred to a button.
        bool left = x < static_cast<float>(w) * 0.5f, top = y < static_cast<float>(h) * 0.5f;
        for (auto& ctl : controls) {
            bool cl = ctl.rect.cx() < static_cast<float>(w) * 0.5f, ct = ctl.rect.cy() < static_cast<float>(h) * 0.5f;
            if (cl == left && ct == top && (!chosen || (ctl.stick && !chosen->stick))) chosen = &ctl;
        }
    }
    if (chosen) {
        c.seat = chosen->seat;
        world_.System<InputSystem>().NoteDevice(c.seat, SeatDevice::Touch);
        if (chosen->stick) {
            // A seat's stick follows one finger at a time. A second finger in the same corner gets
            // no claim on it and becomes a free pointer below.
            bool taken = std::any_of(pointers_.begin(), pointers_.end(), [&](const auto& kv) {
                return kv.second.kind == Claim::Kind::SeatStick && kv.second.seat == chosen->seat;
            });
            if (!taken) {
                c.kind = Claim::Kind::SeatStick;
                // On the stick itself it is a fixed stick; elsewhere in the
                // corner it floats from where the finger landed.
                c.cx = onControl ? chosen->rect.cx() : x;
                c.cy = onControl ? chosen->rect.cy() : y;
                // The minimum keeps the divisor above zero for a tiny control. With radius 60, a
                // touch 30 pixels right of the centre gives x = 0.5; y is flipped because window y
                // points down.
                c.radius = std::max(8.0f, chosen->rect.w * 0.5f);
                c.value = ClampLength({(x - c.cx) / c.radius, (c.cy - y) / c.radius});
            }
        } else {
            c.kind = Claim::Kind::SeatButton;
        }
    }
    // The count raised here is lowered again when PointerUp or ReleaseAllPointers ends the claim.
    if (c.kind == Claim::Kind::None) {
        c.free = true;
        c.lastX = x;
        c.lastY = y;
        world_.System<InputSystem>().FreePointerDown();
    }
    // Stored before the refresh, because Held finds the press by looking through pointers_.
    pointers_[key] = c;
    if (c.kind == Claim::Kind::SeatButton) RefreshButton(c.seat);
}

void SdlDevices::PointerMove(PointerKey key, float x, float y, int w, int h) {
    // A mouse moving with no button down has no claim and ends here. A seat button's claim has no
    // branch below, so sliding off the button keeps it held.
    auto it = pointers_.find(key);
    if (it == pointers_.end()) return;
    Claim& c = it->second;
    if (c.kind == Claim::Kind::SeatStick) {
        c.value = ClampLength({(x - c.cx) / c.radius, (c.cy - y) / c.radius});
    } else if (c.kind == Claim::Kind::UiButton) {
        if (Button* b = c.button.get()) b->pressed = UiLayout(w, h).Place(*b).Contains(x, y);
    } else if (c.free) {
        float k = 1080.0f / static_cast<float>(std::max(1, h));  // window pixels to reference pixels
        // In a window 540 high k is 2, so a drag of 10 pixels counts as 20 reference pixels.
        // Upward motion is positive.
        world_.System<InputSystem>().AddPointerLook({(x - c.lastX) * k, (c.lastY - y) * k});
        c.lastX = x;
        c.lastY = y;
    }
}

void SdlDevices::PointerUp(PointerKey key, float x, float y, int w, int h) {
    auto it = pointers_.find(key);
    if (it == pointers_.end()) return;
    Claim c = it->second;
    // Erased before the refresh below, or Held would still see this finger. A stick needs no
    // branch: StickOf no longer finds the claim, and Frame sends the change.
    pointers_.erase(it);
    if (c.kind == Claim::Kind::UiButton) {
        if (Button* b = c.button.get()) {
            b->pressed = false;
            // A click is a release over the button it started on.
            if (b->interactable && b->isActiveAndEnabled() && UiLayout(w, h).Place(*b).Contains(x, y))
                Queue({InputEvent::Kind::Click, 0, {}, b->gameObject().name});
        }
    } else if (c.kind == Claim::Kind::SeatButton) {
        RefreshButton(c.seat);
    } else if (c.free) {
        world_.System<InputSystem>().FreePointerUp();
    }
}

// Ends the claims without queuing a click. Seats are collected first and refreshed after the
// clear, when Held no longer counts these pointers; a seat listed twice still sends one release at
// most.
void SdlDevices::ReleaseAllPointers() {
    std::vector<int> seats;
    for (auto& [key, c] : pointers_) {
        if (c.kind == Claim::Kind::UiButton)
            if (Button* b = c.button.get()) b->pressed = false;
        if (c.kind == Claim::Kind::SeatButton) seats.push_back(c.seat);
        if (c.free) world_.System<InputSystem>().FreePointerUp();
    }
    pointers_.clear();
    for (int s : seats) RefreshButton(s);
}

// --- events -----------------------------------------------------------------------------

void SdlDevices::HandleEvent(const SDL_Event& e, int windowW, int windowH) {
    SyncScene();
    // SDL gives finger positions as fractions of the window; these factors turn them into the
    // pixels the mouse uses.
    const float W = static_cast<float>(std::max(1, windowW)), H = static_cast<float>(std::max(1, windowH));
    switch (e.type) {
        case SDL_KEYDOWN:
            if (!e.key.repeat) Key(e.key.keysym.scancode, true);
            break;
        case SDL_KEYUP: Key(e.key.keysym.scancode, false); break;

        case SDL_MOUSEBUTTONDOWN:
            // Touches arrive as finger events; SDL's mouse copies of them are ignored.
            if (e.button.which != SDL_TOUCH_MOUSEID && e.button.button == SDL_BUTTON_LEFT)
                PointerDown({kMouseTouchId, 0}, static_cast<float>(e.button.x), static_cast<float>(e.button.y),
                            windowW, windowH);
            break;
        case SDL_MOUSEMOTION:
            // While the mouse has a claim, PointerMove adds the look motion itself, so the count
            // test keeps one motion from being added twice.
            if (e.motion.which != SDL_TOUCH_MOUSEID) {
                // A mouse with no button down looks around too (first-person views).
                if (!pointers_.count({kMouseTouchId, 0}) && !blockPointers) {
                    float k = 1080.0f / static_cast<float>(std::max(1, windowH));
                    world_.System<InputSystem>().AddPointerLook(
                        {static_cast<float>(e.motion.xrel) * k, -static_cast<float>(e.motion.yrel) * k});
                }
                PointerMove({kMouseTouchId, 0}, static_cast<float>(e.motion.x), static_cast<float>(e.motion.y),
                            windowW, windowH);
            }
            break;
        case SDL_MOUSEBUTTONUP:
            if (e.button.which != SDL_TOUCH_MOUSEID && e.button.button == SDL_BUTTON_LEFT)
                PointerUp({kMouseTouchId, 0}, static_cast<float>(e.button.x), static_cast<float>(e.button.y),
                          windowW, windowH);
            break;

        case SDL_FINGERDOWN:
            PointerDown({static_cast<std::int64_t>(e.tfinger.touchId), static_cast<std::int64_t>(e.tfinger.fingerId)},
                        e.tfinger.x * W, e.tfinger.y * H, windowW, windowH);
            break;
        case SDL_FINGERMOTION:
            PointerMove({static_cast<std::int64_t>(e.tfinger.touchId), static_cast<std::int64_t>(e.tfinger.fingerId)},
                        e.tfinger.x * W, e.tfinger.y * H, windowW, windowH);
            break;
        case SDL_FINGERUP:
            PointerUp({static_cast<std::int64_t>(e.tfinger.touchId), static_cast<std::int64_t>(e.tfinger.fingerId)},
                      e.tfinger.x * W, e.tfinger.y * H, windowW, windowH);
            break;

        case SDL_CONTROLLERDEVICEADDED:
            // The added event carries a device index, while later events carry the instance id, so
            // the pad is stored under the latter.
            if (SDL_GameController* gc = SDL_GameControllerOpen(e.cdevice.which))
                AttachPad(SDL_JoystickInstanceID(SDL_GameControllerGetJoystick(gc)), gc);
            break;
        case SDL_CONTROLLERDEVICEREMOVED: DetachPad(e.cdevice.which); break;
        case SDL_CONTROLLERAXISMOTION:
            if (Pad* p = FindPad(e.caxis.which)) {
                // The axis runs from -32768 to 32767, so full negative tilt would come out just
                // below -1.
                float v = std::max(-1.0f, static_cast<float>(e.caxis.value) / 32767.0f);
                if (e.caxis.axis == SDL_CONTROLLER_AXIS_LEFTX) p->axis.x = v;
                if (e.caxis.axis == SDL_CONTROLLER_AXIS_LEFTY) p->axis.y = -v;  // SDL's y points down
                // Small drift of a resting stick does not change the seat's device. Any axis past
                // half way counts, not only the left stick.
                if (p->seat >= 0 && std::fabs(v) > 0.5f) world_.System<InputSystem>().NoteDevice(p->seat, SeatDevice::Pad);
            }
            break;
        case SDL_CONTROLLERBUTTONDOWN:
        case SDL_CONTROLLERBUTTONUP: {
            Pad* p = FindPad(e.cbutton.which);
            if (!p) break;
            bool down = e.type == SDL_CONTROLLERBUTTONDOWN;
            int b = e.cbutton.button;
            if (down && p->seat >= 0) world_.System<InputSystem>().NoteDevice(p->seat, SeatDevice::Pad);
            if (IsPadSeatButton(b)) {
                if (down) p->buttons.insert(b);
                else p->buttons.erase(b);
                // A waiting pad still records its buttons, and DetachPad sends the press once the
                // pad has a seat.
                if (p->seat >= 0) RefreshButton(p->seat);
            } else if (int d = PadDirIndex(b); d >= 0) {
                p->dpad[static_cast<size_t>(d)] = down;
            } else if ((b == SDL_CONTROLLER_BUTTON_BACK || b == SDL_CONTROLLER_BUTTON_START) && down) {
                // Back goes back; Start pauses a match (the pause is its back button).
                Key(SDL_SCANCODE_ESCAPE, true);
            }
            break;
        }

        case SDL_WINDOWEVENT:
            // Keys and fingers lifted while the window was away are never reported.
            if (e.window.event == SDL_WINDOWEVENT_FOCUS_LOST) {
                ReleaseAllPointers();
                // Directions return to rest at the next Frame, buttons at once below. Pad state is
                // kept, so a seat held by a pad stays held.
                keyDirs_ = {};
                for (int s = 0; s < kSeatCount; ++s) {
                    keyButton_[static_cast<size_t>(s)] = false;
                    RefreshButton(s);
                }
            }
            break;
        default: break;
    }
}

}  // namespace jv
