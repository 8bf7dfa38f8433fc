#include <cstdlib>

#include <gtest/gtest.h>

#include "app/scene_list.h"

int main(int argc, char** argv) {
    // Tests never open a window or a sound device.
    setenv("SDL_VIDEODRIVER", "offscreen", 0);
    setenv("SDL_AUDIODRIVER", "dummy", 0);
    setenv("ALSOFT_DRIVERS", "null", 0);
    // The parts the app hands the shell at start-up, for scenes built
    // without the app's scene list.
    jv::InstallGameParts();
    ::testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}
