#pragma once

#include <optional>
#include <string>
#include <vector>

#include "platform/engine/math.h"

namespace jv {

// The common shape of our level files: "[section]" headers, then lines of
// words. "//" starts a comment ('#' is free for grids). Space, tab, CR,
// vertical tab and form feed all separate words. Each line also keeps its
// trimmed text, so grid sections read it verbatim.
//
//   // an oval
//   [track]
//   point 0 0
//   [grid]
//   ####..####
struct LevelLine {
    int number = 0;  // 1-based line in the file
    std::string text;
    std::vector<std::string> words;  // never empty: blank lines are dropped
};

struct LevelSection {
    std::string name;
    int number = 0;
    std::vector<LevelLine> lines;
};

class LevelFile {
public:
    // Parses text; a line outside any section is an error.
    static std::optional<LevelFile> Parse(const std::string& name, const std::string& text, std::string& error);
    // Reads an embedded asset by its path under assets/.
    static std::optional<LevelFile> Load(const std::string& assetPath, std::string& error);

    const std::string& name() const { return name_; }
    const std::vector<LevelSection>& sections() const { return sections_; }
    const LevelSection* Find(const std::string& section) const;
    std::vector<const LevelSection*> FindAll(const std::string& section) const;

    // "name:line: reason" — the one format every level error uses.
    std::string Error(int line, const std::string& reason) const;

private:
    std::string name_;
    std::vector<LevelSection> sections_;
};

// Strict number parsing: the whole word, finite, no trailing junk.
bool ParseFloatWord(const std::string& word, float& out);
bool ParseIntWord(const std::string& word, int& out);

// Reads "x y" from words[first], words[first+1]; on failure sets error.
bool ReadVector2(const LevelFile& file, const LevelLine& line, size_t first, Vector2& out, std::string& error);
// Requires exactly `count` words (including the keyword).
bool ExpectWords(const LevelFile& file, const LevelLine& line, size_t count, std::string& error);

}  // namespace jv
