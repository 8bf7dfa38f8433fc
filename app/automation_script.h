#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace jv {

// One line of an automation script: "T ACTION ARGS", T in seconds since the
// most recent scene load; "scene NAME" waits for that scene.
struct ScriptAction {
    enum class Kind { Press, Release, Tap, Stick, Click, Host, Key, WaitScene };
    Kind kind = Kind::Press;
    double t = 0;
    int seat = 0;
    float x = 0, y = 0;
    std::string name;  // button, host message, key or scene
    std::string text;  // host message argument
    int line = 0;
};

struct AutomationScript {
    std::vector<ScriptAction> actions;
    std::optional<std::uint64_t> seed;  // from a "# seed N" line
};

// Parses the whole script before anything runs. On failure returns nothing
// and sets error to "SOURCE:LINE: reason".
std::optional<AutomationScript> ParseAutomationScript(const std::string& text, const std::string& source,
                                                      std::string& error);

// Writes actions back in the same format (replays record this way).
std::string FormatScriptAction(const ScriptAction& a);

}  // namespace jv
