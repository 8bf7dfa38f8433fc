/*
 * Records a session as script lines while it is played. Open comes first and writes the seed; the
 * Record methods then build an action and pick the frame it belongs to, and Write adds any scene
 * line and the time.
 */
#include "app/replay.h"

#include "app/automation_script.h"

namespace jv {

bool InputRecorder::Open(const std::string& path, std::uint64_t seed, std::string& error) {
    // An existing file is emptied; binary mode keeps plain newlines on every platform.
    out_.open(path, std::ios::binary | std::ios::trunc);
    if (!out_) {
        error = path + ": cannot write the recording";
        return false;
    }
    out_ << "# recorded by jollyvale\n# seed " << seed << '\n';
    out_.flush();
    return true;
}

void InputRecorder::Write(const World& world, ScriptAction a, std::int64_t framesSinceLoad) {
    if (!out_) return;
    // Compares load counts, not names, so reloading the same scene also writes a line. Several
    // loads between two actions give one line, naming the scene now active.
    if (world.sceneLoadCount() != writtenLoads_) {
        writtenLoads_ = world.sceneLoadCount();
        ScriptAction wait;
        wait.kind = ScriptAction::Kind::WaitScene;
        wait.name = world.activeScene().name;
        out_ << FormatScriptAction(wait) << '\n';
    }
    // 90 frames after the load is written as 1.5000.
    a.t = static_cast<double>(framesSinceLoad) / 60.0;
    out_ << FormatScriptAction(a) << '\n';
    // Line by line, so a crash keeps everything up to it.
    out_.flush();
}

void InputRecorder::RecordInput(const World& world, const InputEvent& e) {
    ScriptAction a;
    a.seat = e.seat;
    switch (e.kind) {
        case InputEvent::Kind::Press: a.kind = ScriptAction::Kind::Press; break;
        case InputEvent::Kind::Release: a.kind = ScriptAction::Kind::Release; break;
        case InputEvent::Kind::Tap: a.kind = ScriptAction::Kind::Tap; break;
        case InputEvent::Kind::Stick:
            a.kind = ScriptAction::Kind::Stick;
            a.x = e.stick.x;
            a.y = e.stick.y;
            break;
        case InputEvent::Kind::Click:
            a.kind = ScriptAction::Kind::Click;
            a.name = e.name;
            break;
        case InputEvent::Kind::KeyDown:
            // A script key is pressed and released at once; seat keys never
            // come here (they arrive as stick and button events).
            a.kind = ScriptAction::Kind::Key;
            a.name = e.name;
            break;
        case InputEvent::Kind::KeyUp: return;
    }
    // A line break in a name would split the action into two script lines, so the event is
    // dropped.
    if (a.name.find('\n') != std::string::npos) return;
    // The event acts in the next frame, hence the + 1: with a load at frame 100 and a count of
    // 129, it gets 30 frames, or 0.5000.
    Write(world, a, world.frameCount() + 1 - world.sceneLoadFrame());
}

void InputRecorder::RecordHostDuringFrame(const World& world, const std::string& message, const std::string& text) {
    ScriptAction a;
    a.kind = ScriptAction::Kind::Host;
    a.name = message;
    a.text = text;
    // No + 1 here, as the message belongs to the frame under way: the same counts give 29 frames,
    // or 0.4833.
    Write(world, a, world.frameCount() - world.sceneLoadFrame());
}

void InputRecorder::RecordHost(const World& world, const std::string& message, const std::string& text) {
    ScriptAction a;
    a.kind = ScriptAction::Kind::Host;
    a.name = message;
    a.text = text;
    Write(world, a, world.frameCount() + 1 - world.sceneLoadFrame());
}

}  // namespace jv
