/*
 * Parses arbitrary bytes as a level file and traps on an error that lacks the file name in front,
 * or on an accepted line without words or text.
 */
#include <cstdint>
#include <string>

#include "platform/level/level_file.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    std::string text(reinterpret_cast<const char*>(data), size);
    std::string error;
    auto file = jv::LevelFile::Parse("fuzz.txt", text, error);
    if (!file) {
        if (error.rfind("fuzz.txt:", 0) != 0) __builtin_trap();
        return 0;
    }
    for (auto& s : file->sections())
        for (auto& l : s.lines) {
            if (l.words.empty() || l.text.empty()) __builtin_trap();  // every parser reads words[0]
            jv::Vector2 v;
            // Reading starts at word 1, so x and y need three words in the line; the result is
            // ignored because a failed read is allowed here.
            if (l.words.size() >= 3) jv::ReadVector2(*file, l, 1, v, error);
        }
    return 0;
}
