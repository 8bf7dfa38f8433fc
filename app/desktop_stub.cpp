#include <iostream>

#include "app/desktop.h"

// Stand-in until the window and the renderer land.
namespace jv {
int RunWindow(const WindowOptions&) {
    std::cerr << "jollyvale: the window is not available in this build; use 'jollyvale sim'\n";
    return 2;
}
int RunShot(const ShotOptions&) {
    std::cerr << "jollyvale shot: screenshots are not available in this build\n";
    return 2;
}
}  // namespace jv
