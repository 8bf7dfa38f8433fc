/*
 * Feeds hand-made SDL events to SdlDevices and checks what the seats, buttons and logged
 * operations make of them. HandleEvent takes each event with the window size, devices->Frame hands
 * the gathered input over, and world.Frame lets the controls act on it, so tests send events, call
 * Step and then read. The fixture builds a canvas and one piece per seat; helpers add controls as
 * a test needs them and find their places in pixels. Fingers and pads are told apart by id, and
 * much of the checking is that one id does not disturb another's seat.
 */
#include "platform/input/sdl_devices.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <string>
#include <vector>

#include "platform/render/ui_layout.h"

namespace jv {
namespace {

constexpr int kW = 1280, kH = 720;

// Records the operations the controls call.
class OpLog : public Component {
public:
    // The lambda keeps op as a pointer, which stays valid because string literals live as long as
    // the program. The object's name is read when the operation runs, giving entries such as
    // PlayerRed.Down.
    explicit OpLog(std::vector<std::string>* log) : log_(log) {
        for (const char* op : {"Down", "Up", "Click", "Back", "Play"})
            Operation(op, [this, op] { log_->push_back(name() + "." + op); });
    }

private:
    std::vector<std::string>* log_;
};

// The seats' corners, as the match scenes place their controls.
UIRect Corner(int seat, float size) {
    // The canvas is 1920 by 1080 units with its origin in the middle and y up, and each control
    // keeps 40 units from the edges. For size 240, mx = 960 - 120 - 40 = 800 and my = 540 - 120 -
    // 40 = 380, so seat 0 sits at (-800, -380), bottom left.
    const float mx = 960 - size / 2 - 40, my = 540 - size / 2 - 40;
    switch (seat) {
        case 0: return {-mx, -my, size, size};
        case 1: return {mx, my, size, size};
        case 2: return {-mx, my, size, size};
        default: return {mx, -my, size, size};
    }
}

// Members are destroyed in reverse order, so devices, which was given world, goes before it.
struct DevicesTest : ::testing::Test {
    World world;
    std::vector<std::string> log;
    std::unique_ptr<SdlDevices> devices;
    GameObject* canvas = nullptr;
    std::vector<GameObject*> pieces;

    void SetUp() override {
        World::BuildBatch batch(world);
        world.System<InputSystem>();
        canvas = world.CreateObject("Canvas");
        for (int k = 0; k < 4; ++k) {
            GameObject* piece = world.CreateObject(std::string("Player") + SeatColorName(k));
            piece->AddComponent<OpLog>(&log);
            pieces.push_back(piece);
        }
        devices = std::make_unique<SdlDevices>(world);
    }

    GameObject* AddSeatButton(int seat) {
        World::BuildBatch batch(world);
        GameObject* o = world.CreateObject(std::string("Button") + SeatColorName(seat), canvas);
        o->AddComponent<Image>()->rect = Corner(seat, 240);
        auto* b = o->AddComponent<SeatButton>();
        b->seat = seat;
        b->target = pieces[static_cast<size_t>(seat)];
        b->pressOp = "Down";
        b->releaseOp = "Up";
        b->clickOp = "Click";
        return o;
    }
    GameObject* AddSeatStick(int seat) {
        World::BuildBatch batch(world);
        GameObject* o = world.CreateObject(std::string("Joystick") + SeatColorName(seat), canvas);
        o->AddComponent<Image>()->rect = Corner(seat, 300);
        auto* s = o->AddComponent<SeatStick>();
        s->seat = seat;
        s->horizontalAxis = std::string("H") + SeatColorName(seat);
        s->verticalAxis = std::string("V") + SeatColorName(seat);
        return o;
    }
    Button* AddButton(const std::string& name, UIRect rect, const std::string& op) {
        World::BuildBatch batch(world);
        GameObject* o = world.CreateObject(name, canvas);
        auto* b = o->AddComponent<Button>();
        b->rect = rect;
        // Every button made here acts on Red's piece wherever it stands, so its operation is
        // logged as PlayerRed.
        b->target = pieces[0];
        b->operation = op;
        return b;
    }

    PixelRect Where(GameObject* o) { return UiLayout(kW, kH).Place(*o->GetComponent<Widget>()); }

    void Finger(Uint32 type, SDL_FingerID id, float px, float py) {
        SDL_Event e{};
        e.type = type;
        e.tfinger.touchId = 1;
        e.tfinger.fingerId = id;
        e.tfinger.x = px / kW;
        e.tfinger.y = py / kH;
        devices->HandleEvent(e, kW, kH);
    }
    void Mouse(Uint32 type, float px, float py) {
        SDL_Event e{};
        e.type = type;
        // Motion and button events are different members of the SDL_Event union, so only the one
        // that matches the type may be filled.
        if (type == SDL_MOUSEMOTION) {
            e.motion.x = static_cast<Sint32>(px);
            e.motion.y = static_cast<Sint32>(py);
        } else {
            e.button.button = SDL_BUTTON_LEFT;
            e.button.x = static_cast<Sint32>(px);
            e.button.y = static_cast<Sint32>(py);
        }
        devices->HandleEvent(e, kW, kH);
    }
    void Key(SDL_Scancode sc, bool down) {
        SDL_Event e{};
        e.type = down ? SDL_KEYDOWN : SDL_KEYUP;
        e.key.keysym.scancode = sc;
        devices->HandleEvent(e, kW, kH);
    }
    void PadButton(SDL_JoystickID id, int button, bool down) {
        SDL_Event e{};
        e.type = down ? SDL_CONTROLLERBUTTONDOWN : SDL_CONTROLLERBUTTONUP;
        e.cbutton.which = id;
        e.cbutton.button = static_cast<Uint8>(button);
        devices->HandleEvent(e, kW, kH);
    }
    void PadAxis(SDL_JoystickID id, int axis, Sint16 value) {
        SDL_Event e{};
        e.type = SDL_CONTROLLERAXISMOTION;
        e.caxis.which = id;
        e.caxis.axis = static_cast<Uint8>(axis);
        e.caxis.value = value;
        devices->HandleEvent(e, kW, kH);
    }
    // One tick in the order the tests depend on: events sent since the last Step are handed over
    // first, so the frame that follows sees them.
    void Step() {
        devices->Frame();
        world.Frame();
    }
    InputSystem& input() { return world.System<InputSystem>(); }
    int Count(const std::string& entry) const { return static_cast<int>(std::count(log.begin(), log.end(), entry)); }
};

TEST_F(DevicesTest, LiftingOneFingerNeverReleasesAnotherSeat) {
    PixelRect red = Where(AddSeatButton(0)), blue = Where(AddSeatButton(1));
    Finger(SDL_FINGERDOWN, 11, red.cx(), red.cy());
    Finger(SDL_FINGERDOWN, 22, blue.cx(), blue.cy());
    Step();
    EXPECT_TRUE(input().SeatHeld(0));
    EXPECT_TRUE(input().SeatHeld(1));
    EXPECT_EQ(Count("PlayerRed.Down"), 1);
    EXPECT_EQ(Count("PlayerBlue.Down"), 1);

    Finger(SDL_FINGERUP, 11, red.cx(), red.cy());
    Step();
    EXPECT_FALSE(input().SeatHeld(0));
    EXPECT_TRUE(input().SeatHeld(1)) << "Blue's finger is still down";
    EXPECT_EQ(Count("PlayerRed.Up"), 1);
    EXPECT_EQ(Count("PlayerRed.Click"), 1);
    EXPECT_EQ(Count("PlayerBlue.Up"), 0);

    // Two fingers on one seat: that seat lets go only with the last.
    Finger(SDL_FINGERDOWN, 33, blue.cx() - 10, blue.cy());
    // 33 lands before 22 lifts, so at no moment is Blue without a finger; a gap could log a second
    // Down.
    Finger(SDL_FINGERUP, 22, blue.cx(), blue.cy());
    Step();
    EXPECT_TRUE(input().SeatHeld(1));
    Finger(SDL_FINGERUP, 33, blue.cx() - 10, blue.cy());
    Step();
    EXPECT_FALSE(input().SeatHeld(1));
    EXPECT_EQ(Count("PlayerBlue.Down"), 1);
    EXPECT_EQ(Count("PlayerBlue.Up"), 1);
}

TEST_F(DevicesTest, ATouchBelongsToTheSeatWhoseCornerItStartedIn) {
    AddSeatButton(0);
    AddSeatButton(1);
    // Anywhere in Red's quarter of the window, away from the control itself.
    Finger(SDL_FINGERDOWN, 1, kW * 0.4f, kH * 0.6f);
    // The finger is at (512, 432), while Red's 160 px button is centred near (107, 613), so the
    // seat is held by the quarter alone.
    Step();
    EXPECT_TRUE(input().SeatHeld(0));
    // Sliding into Blue's quarter does not hand the touch over.
    Finger(SDL_FINGERMOTION, 1, kW * 0.9f, kH * 0.1f);
    Step();
    EXPECT_TRUE(input().SeatHeld(0));
    EXPECT_FALSE(input().SeatHeld(1));
    // A quarter with no human seat's control takes nothing.
    Finger(SDL_FINGERDOWN, 2, kW * 0.1f, kH * 0.1f);
    Step();
    EXPECT_FALSE(input().SeatHeld(2));
    Finger(SDL_FINGERUP, 1, kW * 0.9f, kH * 0.1f);
    Step();
    EXPECT_FALSE(input().SeatHeld(0));
}

TEST_F(DevicesTest, ATapShorterThanAFrameStillPressesAndReleases) {
    PixelRect red = Where(AddSeatButton(0));
    Finger(SDL_FINGERDOWN, 5, red.cx(), red.cy());
    Finger(SDL_FINGERUP, 5, red.cx(), red.cy());
    // Both events arrive before one Step, so the press must be kept until the frame has seen it;
    // reading only the latest state would lose the tap.
    Step();
    EXPECT_EQ(log, (std::vector<std::string>{"PlayerRed.Down", "PlayerRed.Up", "PlayerRed.Click"}));
}

TEST_F(DevicesTest, StickFollowsItsOwnFingerOnly) {
    PixelRect red = Where(AddSeatStick(0));
    PixelRect yellow = Where(AddSeatButton(3));
    // 300 units at 720/1080 are 200 px, so r is 100 px, and a pull of r gives the full 1.
    float r = red.w / 2;
    Finger(SDL_FINGERDOWN, 1, red.cx(), red.cy());
    Finger(SDL_FINGERMOTION, 1, red.cx() + r, red.cy());
    Finger(SDL_FINGERDOWN, 2, yellow.cx(), yellow.cy());
    Step();
    EXPECT_NEAR(input().GetAxis("HRed"), 1.0f, 1e-4f);
    EXPECT_NEAR(input().GetAxis("VRed"), 0.0f, 1e-4f);
    // Pulled far up and left: clamped to the unit circle, y up.
    Finger(SDL_FINGERMOTION, 1, red.cx() - 3 * r, red.cy() - 3 * r);
    // A second finger in Red's corner does not take the stick over.
    Finger(SDL_FINGERDOWN, 3, red.cx() + r * 0.5f, red.cy());
    Finger(SDL_FINGERUP, 2, yellow.cx(), yellow.cy());
    Step();
    // The pull of (-3r, -3r) is 4.24r long and is cut to length 1: 3 / 4.24 = 0.7071 on each axis.
    // If finger 3 had taken over, H would be 0.5.
    EXPECT_NEAR(input().GetAxis("HRed"), -0.7071f, 1e-3f);
    EXPECT_NEAR(input().GetAxis("VRed"), 0.7071f, 1e-3f);
    Finger(SDL_FINGERUP, 1, red.cx(), red.cy());
    Step();
    // Finger 3 is still down in the corner, yet the stick goes to rest: it is not handed on when
    // its own finger lifts.
    EXPECT_EQ(input().SeatStickValue(0), (Vector2{0, 0}));
}

TEST_F(DevicesTest, GamepadsTakeFreeSeatsByInstanceId) {
    // The ids come in no numeric order, and seats go by arrival: each new pad takes the first free
    // one.
    EXPECT_EQ(devices->AttachPad(101), 0);
    EXPECT_EQ(devices->AttachPad(205), 1);
    EXPECT_EQ(devices->AttachPad(7), 2);
    EXPECT_EQ(devices->AttachPad(8), 3);
    EXPECT_EQ(devices->AttachPad(9), -1) << "a fifth pad waits";
    EXPECT_EQ(devices->AttachPad(205), 1) << "a pad seen again keeps its seat";
    devices->DetachPad(101);
    EXPECT_EQ(devices->SeatOfPad(9), 0) << "the waiting pad takes the freed seat";
    EXPECT_EQ(devices->SeatOfPad(101), -1);
    devices->DetachPad(7);
    // No pad is waiting now, so seat 2 stays free until the next one is attached. After this, 9 is
    // on seat 0, 205 on 1, 300 on 2 and 8 on 3.
    EXPECT_EQ(devices->AttachPad(300), 2);
    EXPECT_EQ(devices->SeatOfPad(205), 1);

    // Events reach the seat of the pad that sent them.
    AddSeatButton(1);
    AddSeatStick(0);
    PadButton(205, SDL_CONTROLLER_BUTTON_A, true);
    PadAxis(9, SDL_CONTROLLER_AXIS_LEFTX, 32767);
    PadAxis(300, SDL_CONTROLLER_AXIS_LEFTY, -32767);  // up on Green
    Step();
    EXPECT_TRUE(input().SeatHeld(1));
    EXPECT_FALSE(input().SeatHeld(0));
    EXPECT_NEAR(input().SeatStickValue(0).x, 1.0f, 1e-4f);
    // SDL's y axis grows downward, so -32767 comes out as +1. Green has no control on screen here,
    // but its stick value is set all the same.
    EXPECT_NEAR(input().SeatStickValue(2).y, 1.0f, 1e-4f);
    // A small push inside the dead zone is rest.
    PadAxis(9, SDL_CONTROLLER_AXIS_LEFTX, 5000);
    // Unplugging a pad with its button down releases its seat.
    devices->DetachPad(205);
    Step();
    EXPECT_FALSE(input().SeatHeld(1));
    // 5000 of 32767 is about 0.15 and counts as no push, replacing the full push from before.
    EXPECT_EQ(input().SeatStickValue(0), (Vector2{0, 0}));
    EXPECT_EQ(Count("PlayerBlue.Down"), 1);
    EXPECT_EQ(Count("PlayerBlue.Up"), 1);
}

TEST_F(DevicesTest, KeyboardSetsByScancode) {
    using W = InputSystem::KeyBinding::What;
    struct Row {
        SDL_Scancode key;
        int seat;
        W what;
    };
    const Row rows[] = {
        {SDL_SCANCODE_W, 0, W::Up},       {SDL_SCANCODE_A, 0, W::Left},       {SDL_SCANCODE_S, 0, W::Down},
        {SDL_SCANCODE_D, 0, W::Right},    {SDL_SCANCODE_SPACE, 0, W::Button}, {SDL_SCANCODE_UP, 1, W::Up},
        {SDL_SCANCODE_LEFT, 1, W::Left},  {SDL_SCANCODE_DOWN, 1, W::Down},    {SDL_SCANCODE_RIGHT, 1, W::Right},
        {SDL_SCANCODE_RCTRL, 1, W::Button}, {SDL_SCANCODE_I, 2, W::Up},       {SDL_SCANCODE_J, 2, W::Left},
        {SDL_SCANCODE_K, 2, W::Down},     {SDL_SCANCODE_L, 2, W::Right},      {SDL_SCANCODE_H, 2, W::Button},
        {SDL_SCANCODE_KP_8, 3, W::Up},    {SDL_SCANCODE_KP_4, 3, W::Left},    {SDL_SCANCODE_KP_5, 3, W::Down},
        {SDL_SCANCODE_KP_6, 3, W::Right}, {SDL_SCANCODE_KP_0, 3, W::Button},
    };
    // All four seats get both controls, so a key that reached the wrong seat would show up in the
    // loop below.
    for (int k = 0; k < 4; ++k) {
        AddSeatStick(k);
        AddSeatButton(k);
    }
    for (const Row& r : rows) {
        SCOPED_TRACE(SDL_GetScancodeName(r.key));
        InputSystem::KeyBinding b = SdlDevices::BindingForScancode(r.key);
        EXPECT_EQ(b.seat, r.seat);
        EXPECT_EQ(b.what, r.what);
        Key(r.key, true);
        Step();
        Vector2 expected = r.what == W::Up ? Vector2{0, 1}
                           : r.what == W::Down ? Vector2{0, -1}
                           : r.what == W::Left ? Vector2{-1, 0}
                           : r.what == W::Right ? Vector2{1, 0}
                                                : Vector2{0, 0};
        for (int seat = 0; seat < 4; ++seat) {
            EXPECT_EQ(input().SeatStickValue(seat), seat == r.seat ? expected : Vector2{}) << "seat " << seat;
            EXPECT_EQ(input().SeatHeld(seat), seat == r.seat && r.what == W::Button) << "seat " << seat;
        }
        // Lets go before the next row, or keys still held would add to that row's result.
        Key(r.key, false);
        Step();
        EXPECT_EQ(input().SeatStickValue(r.seat), (Vector2{0, 0}));
        EXPECT_FALSE(input().SeatHeld(r.seat));
    }
    EXPECT_EQ(SdlDevices::BindingForScancode(SDL_SCANCODE_Q).seat, -1);
}

TEST_F(DevicesTest, ClickedButtonRunsItsOperationAndDisabledOnesSwallowTheTouch) {
    Button* play = AddButton("PlayButton", {0, 0, 400, 160}, "Play");
    PixelRect r = Where(&play->gameObject());
    Mouse(SDL_MOUSEBUTTONDOWN, r.cx(), r.cy());
    // Set by the event itself, before any Step, whereas the operation is checked after one.
    EXPECT_TRUE(play->pressed) << "drawn pressed while held";
    Mouse(SDL_MOUSEBUTTONUP, r.cx(), r.cy());
    EXPECT_FALSE(play->pressed);
    Step();
    EXPECT_EQ(Count("PlayerRed.Play"), 1);

    // Dragged off before the release: no click.
    Mouse(SDL_MOUSEBUTTONDOWN, r.cx(), r.cy());
    Mouse(SDL_MOUSEMOTION, r.x - 50, r.cy());
    EXPECT_FALSE(play->pressed);
    Mouse(SDL_MOUSEBUTTONUP, r.x - 50, r.cy());
    Step();
    EXPECT_EQ(Count("PlayerRed.Play"), 1);

    // A disabled button in a seat's corner neither clicks nor presses the seat.
    AddSeatButton(0);
    // Off spans x from -650 to -350 in Red's quarter, beside the seat button, which ends at -680.
    // A touch that fell through it would press Red.
    Button* off = AddButton("Off", {-500, -300, 300, 200}, "Play");
    off->interactable = false;
    PixelRect o = Where(&off->gameObject());
    Mouse(SDL_MOUSEBUTTONDOWN, o.cx(), o.cy());
    Mouse(SDL_MOUSEBUTTONUP, o.cx(), o.cy());
    Step();
    EXPECT_EQ(Count("PlayerRed.Play"), 1);
    EXPECT_EQ(Count("PlayerRed.Down"), 0);
}

TEST_F(DevicesTest, EscapeGoesBackAndOverlaysCanTakeIt) {
    Button* back = AddButton("HomeButton", {600, 400, 200, 100}, "Back");
    back->isBackButton = true;
    EXPECT_TRUE(SdlDevices::HasBackTarget(world));
    Key(SDL_SCANCODE_ESCAPE, true);
    Key(SDL_SCANCODE_ESCAPE, false);
    Step();
    EXPECT_EQ(Count("PlayerRed.Back"), 1);
    int asked = 0;
    devices->onBack = [&] { return ++asked > 0; };
    Key(SDL_SCANCODE_ESCAPE, true);
    Step();
    EXPECT_EQ(asked, 1);
    EXPECT_EQ(Count("PlayerRed.Back"), 1) << "the overlay used the key";
    back->gameObject().SetActive(false);
    EXPECT_FALSE(SdlDevices::HasBackTarget(world));
}

// A pointer on no control looks around: a finger dragged on the free screen
// or the mouse moved, in reference pixels; a held free pointer counts as held.
TEST_F(DevicesTest, FreePointersLookAndHold) {
    PixelRect red = Where(AddSeatStick(0));
    // Lands in the top right quarter, where seat 1 has no control, so the pointer belongs to no
    // seat.
    Finger(SDL_FINGERDOWN, 7, kW * 0.75f, kH * 0.3f);
    Finger(SDL_FINGERMOTION, 7, kW * 0.75f + 64, kH * 0.3f - 32);
    Step();
    EXPECT_TRUE(input().FreePointerHeld());
    // One window pixel is 1080 / 720 = 1.5 reference pixels, so 64 and 32 become 96 and 48. The
    // finger moved up, and look counts up as positive.
    EXPECT_NEAR(input().PointerLook().x, 64 * 1080.0f / kH, 1e-3f);
    EXPECT_NEAR(input().PointerLook().y, 32 * 1080.0f / kH, 1e-3f);
    Step();
    EXPECT_EQ(input().PointerLook().x, 0);  // motion counts for one frame
    // A finger on the stick is the stick's, not a look.
    Finger(SDL_FINGERDOWN, 8, red.cx(), red.cy());
    Finger(SDL_FINGERMOTION, 8, red.cx() + 20, red.cy());
    Step();
    // Finger 7 is still down but did not move, so any look here would have come from the stick's
    // finger.
    EXPECT_NEAR(input().PointerLook().x, 0, 1e-6f);
    Finger(SDL_FINGERUP, 7, kW * 0.75f, kH * 0.3f);
    Finger(SDL_FINGERUP, 8, red.cx(), red.cy());
    Step();
    EXPECT_FALSE(input().FreePointerHeld());
    SDL_Event e{};
    e.type = SDL_MOUSEMOTION;
    // Built by hand because look uses the relative motion, which the Mouse helper leaves at 0. No
    // button is down: moving is enough.
    e.motion.xrel = 10;
    e.motion.yrel = 5;
    devices->HandleEvent(e, kW, kH);
    Step();
    EXPECT_NEAR(input().PointerLook().x, 10 * 1080.0f / kH, 1e-3f);
    EXPECT_NEAR(input().PointerLook().y, -5 * 1080.0f / kH, 1e-3f);
}

TEST_F(DevicesTest, BlockedPointersReachNothingUntilLifted) {
    PixelRect red = Where(AddSeatButton(0));
    devices->blockPointers = true;
    Finger(SDL_FINGERDOWN, 1, red.cx(), red.cy());
    // Cleared with the finger still down: the choice is made when a pointer lands and holds until
    // it lifts.
    devices->blockPointers = false;
    Step();
    EXPECT_FALSE(input().SeatHeld(0));
    // The lift must be swallowed too, or an Up would be logged with no Down before it.
    Finger(SDL_FINGERUP, 1, red.cx(), red.cy());
    Step();
    EXPECT_TRUE(log.empty());
}

}  // namespace
}  // namespace jv
