#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <vector>

#include "platform/engine/math.h"
#include "platform/engine/world.h"

namespace jv {

constexpr int kSeatCount = 4;

// What a device or the automation script did; applied at frame step 1.
struct InputEvent {
    enum class Kind { Press, Release, Tap, Stick, KeyDown, KeyUp, Click };
    Kind kind = Kind::Press;
    int seat = 0;
    Vector2 stick{};
    std::string name;  // key name or button object name
};

// A seat's one on-screen button. The scene builder binds it to the seat
// piece's operations; a bot seat's control stays inactive and hears nothing.
class SeatButton : public Component {
public:
    int seat = 0;
    Ref<GameObject> target;
    std::string pressOp, releaseOp, clickOp;
    bool held() const { return held_; }
    bool TracesActive() const override { return false; }

    void Press();
    void Release();

private:
    bool held_ = false;
};

// A seat's on-screen stick; game pieces read its axes by name.
class SeatStick : public Component {
public:
    int seat = 0;
    std::string horizontalAxis, verticalAxis;
};

// What a seat was last played with; it decides whether the seat's
// on-screen control is drawn (touch) or a key hint stands in for it.
enum class SeatDevice { None, Touch, Keys, Pad };

class InputSystem : public WorldSystem {
public:
    void NoteDevice(int seat, SeatDevice d) { devices_[static_cast<size_t>(seat & 3)] = d; }
    SeatDevice LastDevice(int seat) const { return devices_[static_cast<size_t>(seat & 3)]; }
    void Queue(InputEvent e) { queue_.push_back(std::move(e)); }
    void Input() override;
    void AfterSceneLoad() override;

    Vector2 SeatStickValue(int seat) const { return sticks_[static_cast<size_t>(seat & 3)]; }
    bool SeatHeld(int seat) const { return held_[static_cast<size_t>(seat & 3)]; }
    float GetAxis(const std::string& axis) const;
    bool KeyDownThisFrame(const std::string& key) const;
    const std::vector<std::string>& KeysDownThisFrame() const { return keysDown_; }

    // Called for a key that belongs to no seat (Escape goes back).
    void HandleBack();
    // Seat of a keyboard key and what it does, or -1.
    struct KeyBinding {
        int seat = -1;
        enum class What { None, Up, Down, Left, Right, Button } what = What::None;
    };
    static KeyBinding BindingFor(const std::string& key);

    // A pointer on no control (the mouse, or a finger on the free screen):
    // its motion since the last frame in reference pixels, and whether one
    // is held. First-person views look and fire with it.
    Vector2 PointerLook() const { return look_; }
    bool FreePointerHeld() const { return freeHeld_ > 0; }
    void AddPointerLook(Vector2 d) { pendingLook_ += d; }
    void FreePointerDown() { ++freeHeld_; }
    void FreePointerUp() { freeHeld_ = freeHeld_ > 0 ? freeHeld_ - 1 : 0; }

    void SetSeatStick(int seat, Vector2 v);
    void PressSeat(int seat);
    void ReleaseSeat(int seat);

private:
    void ApplyKey(const std::string& key, bool down);
    void RefreshKeyboardStick(int seat);
    std::vector<InputEvent> queue_;
    std::array<Vector2, kSeatCount> sticks_{};
    std::array<bool, kSeatCount> held_{};
    // Keyboard direction keys held per seat: up, down, left, right.
    std::array<std::array<bool, 4>, kSeatCount> dirs_{};
    std::vector<std::string> keysDown_;
    std::array<SeatDevice, kSeatCount> devices_{};  // kept across scenes: a player keeps their device
    Vector2 look_{}, pendingLook_{};
    int freeHeld_ = 0;
};

namespace Input {
InputSystem& System();
float GetAxis(const std::string& axisName);
bool GetKeyDown(const std::string& key);
}  // namespace Input

}  // namespace jv
