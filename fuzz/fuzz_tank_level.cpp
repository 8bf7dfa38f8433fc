/*
 * Parses the same bytes as a tank level three times: with the deathmatch flag off, with it on, and
 * as the Flag arena. A rejected text must give an error that starts with the file name, and an
 * accepted level must keep the rules of its mode.
 */
#include <cstdint>
#include <string>

#include "games/tanks/tank_level.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    std::string text(reinterpret_cast<const char*>(data), size);
    for (bool deathmatch : {false, true}) {
        std::string error;
        auto level = jv::TankLevel::Parse("fuzz.txt", text, deathmatch, error);
        if (!level) {
            if (error.rfind("fuzz.txt:", 0) != 0) __builtin_trap();
            // Goes on instead of returning, since a text rejected in one mode may still be
            // accepted in another.
            continue;
        }
        // What the scene builder relies on.
        if (level->width < jv::TankLevel::kMinWidth || level->width > jv::TankLevel::kMaxWidth ||
            level->height < jv::TankLevel::kMinHeight || level->height > jv::TankLevel::kMaxHeight ||
            static_cast<int>(level->grid.size()) != level->height)
            __builtin_trap();
        if (!deathmatch && (level->planes.size() != 2 || level->finishes.size() != 4)) __builtin_trap();
        if (deathmatch && (!level->planes.empty() || !level->drops.empty())) __builtin_trap();
        // Positions are measured from the centre of the field, so a size of 20 by 10 allows x
        // strictly between -10 and 10 and y strictly between -5 and 5.
        const jv::Vector2 half = level->Size() * 0.5f;
        for (const jv::Vector2& p : level->spawns)
            if (!(p.x > -half.x && p.x < half.x && p.y > -half.y && p.y < half.y)) __builtin_trap();
    }
    // Capture the flag: both flags, all six doors and their spawns inside.
    std::string error;
    if (auto level = jv::TankLevel::Parse("fuzz.txt", text, jv::TankArena::Flag, error)) {
        const jv::Vector2 half = level->Size() * 0.5f;
        auto inside = [&](jv::Vector2 p) { return p.x > -half.x && p.x < half.x && p.y > -half.y && p.y < half.y; };
        for (const jv::Vector2& p : level->doorSpawns)
            if (!inside(p)) __builtin_trap();
        for (const jv::Vector2& p : level->flags)
            if (!inside(p)) __builtin_trap();
        // A Flag level carries neither planes nor turrets.
        if (!level->planes.empty() || !level->turrets.empty()) __builtin_trap();
    } else if (error.rfind("fuzz.txt:", 0) != 0) {
        __builtin_trap();
    }
    return 0;
}
