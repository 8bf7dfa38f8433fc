#pragma once

#include <string>

#include "app/session.h"

namespace jv {

struct WindowOptions {
    RunOptions run;
    std::string recordPath;  // --record FILE
    std::string replayPath;  // --replay FILE
    int width = 1280, height = 720;
    bool fullscreen = false;
};

// Opens the game window; returns the exit status (2 when there is no display).
int RunWindow(const WindowOptions& options);

struct ShotOptions {
    RunOptions run;
    std::string out;
    double at = 0;
    int width = 1280, height = 720;
};

// Renders the frame at game time `at` off-screen to a PNG.
int RunShot(const ShotOptions& options);

}  // namespace jv
