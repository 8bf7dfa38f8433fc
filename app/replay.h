#pragma once

#include <cstdint>
#include <fstream>
#include <string>

#include "app/automation_script.h"
#include "platform/input/input.h"

namespace jv {

// Writes what the players did in a window session as an automation script
// (--record), so `jollyvale sim --script FILE` or `--replay FILE` plays the
// session again: seat input, clicks, keys without a seat and the host's
// late answers, each at the frame it took effect, with a "scene NAME" line
// whenever a scene was loaded since the previous line.
class InputRecorder {
public:
    bool Open(const std::string& path, std::uint64_t seed, std::string& error);
    bool isOpen() const { return out_.is_open(); }

    // An event queued between frames: it acts in the next frame.
    void RecordInput(const World& world, const InputEvent& e);
    // A host message posted during the current frame's input step.
    void RecordHostDuringFrame(const World& world, const std::string& message, const std::string& text);
    // A host message posted between frames.
    void RecordHost(const World& world, const std::string& message, const std::string& text);

private:
    void Write(const World& world, ScriptAction a, std::int64_t framesSinceLoad);
    std::ofstream out_;
    std::int64_t writtenLoads_ = 0;
};

}  // namespace jv
