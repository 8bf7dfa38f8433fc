// A window session recorded with --record must replay, through the
// automation script, exactly what the devices fed the seats.
#include <gtest/gtest.h>

#include <cstdio>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "app/automation_script.h"
#include "app/replay.h"
#include "app/session.h"
#include "platform/input/sdl_devices.h"
#include "platform/render/ui_layout.h"

namespace jv {
namespace {

constexpr int kW = 1280, kH = 720;

// Stamps each call with the world's frame number, so equal logs mean equal timing and not just
// equal order.
class Presses : public Component {
public:
    explicit Presses(std::vector<std::string>* log) : log_(log) {
        Operation("Down", [this] { log_->push_back("down@" + std::to_string(World::Current().frameCount())); });
        Operation("Up", [this] { log_->push_back("up@" + std::to_string(World::Current().frameCount())); });
    }

private:
    std::vector<std::string>* log_;
};

// The same little scene in both worlds: Red's stick and Blue's button.
void RegisterTestScene(World& world, std::vector<std::string>* log) {
    // Runs again when the scene is reloaded, so it holds the log by pointer; the log must outlive
    // the world.
    world.RegisterScene("Arena", [log] {
        GameObject* canvas = CreateObject("Canvas");
        GameObject* piece = CreateObject("PlayerBlue");
        piece->AddComponent<Presses>(log);
        GameObject* stick = CreateObject("JoystickRed", canvas);
        stick->AddComponent<Image>()->rect = {-770, -350, 300, 300};
        auto* s = stick->AddComponent<SeatStick>();
        s->seat = 0;
        s->horizontalAxis = "H";
        s->verticalAxis = "V";
        GameObject* button = CreateObject("ButtonBlue", canvas);
        button->AddComponent<Image>()->rect = {800, 380, 240, 240};
        auto* b = button->AddComponent<SeatButton>();
        b->seat = 1;
        b->target = piece;
        b->pressOp = "Down";
        b->releaseOp = "Up";
    });
}

// What one frame leaves behind for the two seats: Red's stick and whether Blue is held. The
// defaulted comparison covers both.
struct Snapshot {
    Vector2 stick;
    bool held;
    bool operator==(const Snapshot&) const = default;
};

TEST(Recording, ARecordedSessionReplaysFrameForFrame) {
    std::string path = ::testing::TempDir() + "jv_recording_test.txt";
    std::vector<std::string> liveLog, replayLog;
    std::vector<Snapshot> live, replay;
    {
        // The block ends the live world, the devices and the recorder before the file is read back
        // below.
        World world;
        world.System<InputSystem>();
        RegisterTestScene(world, &liveLog);
        ASSERT_TRUE(world.LoadSceneNow("Arena"));
        SdlDevices devices(world);
        InputRecorder recorder;
        std::string error;
        ASSERT_TRUE(recorder.Open(path, 7, error)) << error;
        // Takes the events as the devices pass them on, not the raw SDL ones, so touch and
        // keyboard reach the recorder in the same form.
        devices.onEvent = [&](const InputEvent& e) { recorder.RecordInput(world, e); };

        auto finger = [&](Uint32 type, SDL_FingerID id, float x, float y) {
            SDL_Event e{};
            e.type = type;
            e.tfinger.fingerId = id;
            // SDL gives finger positions as fractions of the window, so pixels are divided by its
            // size.
            e.tfinger.x = x / kW;
            e.tfinger.y = y / kH;
            devices.HandleEvent(e, kW, kH);
        };
        auto key = [&](SDL_Scancode sc, bool down) {
            SDL_Event e{};
            e.type = down ? SDL_KEYDOWN : SDL_KEYUP;
            e.key.keysym.scancode = sc;
            devices.HandleEvent(e, kW, kH);
        };
        UiLayout layout(kW, kH);
        PixelRect stick = layout.Place(*world.Find("JoystickRed")->GetComponent<Widget>());
        for (int f = 0; f < 150; ++f) {
            if (f == 3) finger(SDL_FINGERDOWN, 1, stick.cx(), stick.cy());
            // Window y runs down, so minus is up. By frame 39 the finger is 66.3 px right of the
            // centre and 35.1 px above it, inside the stick's 100 px radius, so no value is
            // clamped and each frame has a new one.
            if (f > 3 && f < 40) finger(SDL_FINGERMOTION, 1, stick.cx() + f * 1.7f, stick.cy() - f * 0.9f);
            if (f == 40) finger(SDL_FINGERUP, 1, stick.cx(), stick.cy());
            // Right Ctrl is Blue's button and D pushes Red's stick right, so the keyboard is
            // recorded as well as touch.
            if (f == 10) key(SDL_SCANCODE_RCTRL, true);
            if (f == 25) key(SDL_SCANCODE_RCTRL, false);
            if (f == 60) world.LoadScene("Arena");  // a restart: later times count from it
            if (f == 80) key(SDL_SCANCODE_RCTRL, true);
            if (f == 81) key(SDL_SCANCODE_RCTRL, false);
            if (f == 90) key(SDL_SCANCODE_D, true);
            if (f == 120) key(SDL_SCANCODE_D, false);
            devices.Frame();
            world.Frame();
            auto& in = world.System<InputSystem>();
            live.push_back({in.SeatStickValue(0), in.SeatHeld(1)});
        }
    }
    std::ifstream in(path);
    std::stringstream text;
    text << in.rdbuf();
    std::string error;
    auto script = ParseAutomationScript(text.str(), path, error);
    ASSERT_TRUE(script) << error << "\n" << text.str();
    EXPECT_EQ(script->seed, 7u);
    {
        World world;
        world.System<InputSystem>();
        RegisterTestScene(world, &replayLog);
        ASSERT_TRUE(world.LoadSceneNow("Arena"));
        // Moves the script out, so its seed had to be checked before this.
        ScriptDriver driver(std::move(*script));
        for (int f = 0; f < 150; ++f) {
            // The test repeats the restart itself, at the same frame and before the driver acts,
            // just as the live loop asked for it before devices.Frame.
            if (f == 60) world.LoadScene("Arena");
            driver.BeforeFrame(world);
            world.Frame();
            auto& in = world.System<InputSystem>();
            replay.push_back({in.SeatStickValue(0), in.SeatHeld(1)});
        }
        EXPECT_TRUE(driver.done());
    }
    EXPECT_EQ(replayLog, liveLog);
    // Two presses and two releases, sent at steps 10, 25, 80 and 81 of the loop. Without this
    // check, two empty logs would also match.
    EXPECT_EQ(liveLog.size(), 4u);
    ASSERT_EQ(replay.size(), live.size());
    for (size_t f = 0; f < live.size(); ++f) EXPECT_EQ(replay[f], live[f]) << "frame " << f;
    std::remove(path.c_str());
}

}  // namespace
}  // namespace jv
