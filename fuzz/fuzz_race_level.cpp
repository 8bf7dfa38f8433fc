#include <cstdint>
#include <string>

#include "games/race/race_level.h"

// A race track from any bytes: either a track or a "name:line: reason".
extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    std::string text(reinterpret_cast<const char*>(data), size);
    std::string error;
    auto level = jv::RaceLevel::Parse("fuzz.txt", text, error);
    if (!level) {
        if (error.rfind("fuzz.txt:", 0) != 0) __builtin_trap();
        return 0;
    }
    if (level->gates.size() != 4 || level->path.size() < 3 || level->walls.empty()) __builtin_trap();
    for (float spacing : {0.01f, 1.2f, 100.0f}) level->Waypoints(spacing);
    return 0;
}
