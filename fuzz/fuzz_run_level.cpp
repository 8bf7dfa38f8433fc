/*
 * Parses arbitrary bytes as a run level and traps when an error lacks the file name or an accepted
 * level breaks a rule on its speeds, positions or sizes.
 */
#include <cstdint>
#include <string>

#include "games/run/run_level.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    std::string text(reinterpret_cast<const char*>(data), size);
    std::string error;
    auto level = jv::ParseRunLevel("fuzz.txt", text, error);
    if (!level) {
        if (error.rfind("fuzz.txt:", 0) != 0) __builtin_trap();
        return 0;
    }
    // What the scene builder relies on.
    if (!(level->movespeed > 0) || !(level->end.x > level->start.x) || !(level->finishX > level->spawn.x))
        __builtin_trap();
    // The test is !(speed > 0) and not speed <= 0, so that NaN traps too.
    for (auto& m : level->movers)
        if (m.points.size() < 2 || !(m.speed > 0)) __builtin_trap();
    // A saw is measured by its radius alone, every other kind by both sides of its size.
    for (auto& p : level->pieces)
        if (p.kind == jv::RunPiece::Kind::Saw ? !(p.radius > 0) : !(p.size.x > 0 && p.size.y > 0)) __builtin_trap();
    return 0;
}
