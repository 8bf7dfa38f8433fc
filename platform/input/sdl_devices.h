#pragma once

#include <array>
#include <cstdint>
#include <functional>
#include <map>
#include <set>
#include <utility>
#include <vector>

#include <SDL.h>

#include "platform/input/input.h"
#include "platform/ui/widgets.h"

namespace jv {

// The desktop's input devices feeding the seats: each seat's on-screen
// control (mouse and any number of touches), the four keyboard sets and
// hot-plugged gamepads. Everything becomes seat events (stick values,
// presses, releases, clicks) queued into the InputSystem, so a recording of
// them replays what the devices did.
class SdlDevices {
public:
    explicit SdlDevices(World& world);
    ~SdlDevices();
    SdlDevices(const SdlDevices&) = delete;
    SdlDevices& operator=(const SdlDevices&) = delete;

    // windowW/H: the size that mouse coordinates are given in.
    void HandleEvent(const SDL_Event& e, int windowW, int windowH);
    // Before each world frame: queues the seats' stick values that changed.
    void Frame();

    // Told of every event queued (the recorder).
    std::function<void(const InputEvent&)> onEvent;
    // Esc first goes here; true means it was used (closing an overlay).
    std::function<bool()> onBack;
    // While set (an advertisement covers the screen) new touches are ignored.
    bool blockPointers = false;

    // Gamepads by SDL instance id. A pad takes the lowest seat that has no
    // pad yet, in the order pads arrive; a fifth pad waits for a seat to free.
    // Returns the seat, or -1 while waiting.
    int AttachPad(SDL_JoystickID id, SDL_GameController* controller = nullptr);
    void DetachPad(SDL_JoystickID id);
    int SeatOfPad(SDL_JoystickID id) const;

    // The seat and role of a key position (keyboard sets by scancode, so they
    // sit where they should on any layout).
    static InputSystem::KeyBinding BindingForScancode(SDL_Scancode sc);
    // Whether Esc has something to go back to in the current scene.
    static bool HasBackTarget(World& world);

    // Seat held by the devices right now (any source), for tests and drawing.
    bool SeatHeld(int seat) const { return Held(seat); }
    int PointerCount() const { return static_cast<int>(pointers_.size()); }

private:
    using PointerKey = std::pair<std::int64_t, std::int64_t>;
    struct Claim {
        enum class Kind { None, UiButton, SeatButton, SeatStick } kind = Kind::None;
        int seat = -1;
        Ref<Button> button;
        float cx = 0, cy = 0, radius = 1;
        Vector2 value;
        bool free = false;  // on no control: a look pointer
        float lastX = 0, lastY = 0;
    };
    struct Pad {
        SDL_JoystickID id = -1;
        SDL_GameController* controller = nullptr;
        int seat = -1;
        std::set<int> buttons;  // held buttons that act as the seat's button
        std::array<bool, 4> dpad{};  // up, down, left, right
        Vector2 axis;
    };

    void SyncScene();
    void Queue(InputEvent e);
    bool Held(int seat) const;
    Vector2 StickOf(int seat) const;
    void RefreshButton(int seat);
    void AssignPads();
    Pad* FindPad(SDL_JoystickID id);

    void PointerDown(PointerKey key, float x, float y, int w, int h);
    void PointerMove(PointerKey key, float x, float y, int w, int h);
    void PointerUp(PointerKey key, float x, float y, int w, int h);
    void ReleaseAllPointers();
    void Key(SDL_Scancode sc, bool down);

    World& world_;
    std::int64_t loads_ = -1;
    std::map<PointerKey, Claim> pointers_;
    std::array<std::array<bool, 4>, kSeatCount> keyDirs_{};
    std::array<bool, kSeatCount> keyButton_{};
    std::vector<Pad> pads_;  // in arrival order
    std::array<bool, kSeatCount> sentHeld_{};
    std::array<Vector2, kSeatCount> sentStick_{};
};

}  // namespace jv
