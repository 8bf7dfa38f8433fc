#pragma once

#include <string>
#include <vector>

namespace jv {

// Text assets (level files) are compiled into the program.
struct EmbeddedFile {
    const char* path;  // relative to assets/, e.g. "levels/race1.txt"
    const char* text;
};
const std::vector<EmbeddedFile>& EmbeddedFiles();

// The file's text, or nullptr when there is no such asset.
const char* FindAsset(const std::string& path);

}  // namespace jv
