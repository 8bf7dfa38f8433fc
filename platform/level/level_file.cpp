/*
 * Turns level text into sections of trimmed lines split into words, and gives checked reading of
 * the numbers in them. Load fetches the embedded text and passes it to Parse, which stops at the
 * first fault and returns no file, only an error in the form name:line: reason. ReadVector2 and
 * ExpectWords then check single lines and report in the same form through LevelFile::Error.
 */
#include "platform/level/level_file.h"

#include <cerrno>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <sstream>

#include "platform/level/assets.h"

namespace jv {

namespace {
constexpr size_t kMaxLevelBytes = 1 << 20;
constexpr size_t kMaxLineBytes = 4096;
// One set of blanks for trimming and for splitting: a line that trims to
// something always has a first word, whatever control characters it holds.
constexpr const char* kBlanks = " \t\n\v\f\r";

std::vector<std::string> SplitWords(const std::string& text) {
    std::vector<std::string> words;
    for (size_t a = text.find_first_not_of(kBlanks); a != std::string::npos; a = text.find_first_not_of(kBlanks, a)) {
        size_t b = text.find_first_of(kBlanks, a);
        words.push_back(text.substr(a, b == std::string::npos ? std::string::npos : b - a));
        // After a last word that runs to the end, b is npos; a search starting there finds nothing
        // and ends the loop.
        a = b;
    }
    return words;
}
}  // namespace

const char* FindAsset(const std::string& path) {
    for (const EmbeddedFile& f : EmbeddedFiles())
        if (path == f.path) return f.text;
    return nullptr;
}

std::optional<LevelFile> LevelFile::Parse(const std::string& name, const std::string& text, std::string& error) {
    LevelFile file;
    file.name_ = name;
    if (text.size() > kMaxLevelBytes) {
        error = file.Error(1, "file is larger than 1 MiB");
        return std::nullopt;
    }
    std::istringstream in(text);
    std::string raw;
    int number = 0;
    while (std::getline(in, raw)) {
        // Counted before blank and comment lines are skipped, so errors name the line as it stands
        // in the text.
        ++number;
        if (raw.size() > kMaxLineBytes) {
            error = file.Error(number, "line is longer than 4096 characters");
            return std::nullopt;
        }
        // Text from Load ends at its first NUL, so this matters for strings given to Parse
        // directly.
        if (raw.find('\0') != std::string::npos) {
            error = file.Error(number, "line holds a NUL byte");
            return std::nullopt;
        }
        // Without a comment mark find gives npos, and substr keeps the whole line.
        std::string body = raw.substr(0, raw.find("//"));
        size_t a = body.find_first_not_of(kBlanks);
        if (a == std::string::npos) continue;
        size_t b = body.find_last_not_of(kBlanks);
        std::string trimmed = body.substr(a, b - a + 1);
        if (trimmed.front() == '[') {
            // The size test refuses "[]", so a section name has at least one character.
            if (trimmed.back() != ']' || trimmed.size() < 3) {
                error = file.Error(number, "malformed section header '" + trimmed + "'");
                return std::nullopt;
            }
            // A repeated name opens a further section: Find returns the first, FindAll returns
            // them in file order.
            file.sections_.push_back({trimmed.substr(1, trimmed.size() - 2), number, {}});
            continue;
        }
        if (file.sections_.empty()) {
            error = file.Error(number, "text before the first [section]");
            return std::nullopt;
        }
        LevelLine line;
        line.number = number;
        line.text = trimmed;
        line.words = SplitWords(trimmed);
        file.sections_.back().lines.push_back(std::move(line));
    }
    return file;
}

std::optional<LevelFile> LevelFile::Load(const std::string& assetPath, std::string& error) {
    const char* text = FindAsset(assetPath);
    if (!text) {
        error = assetPath + ": no such level file";
        return std::nullopt;
    }
    return Parse(assetPath, text, error);
}

// The result points into this LevelFile and must not outlive it.
const LevelSection* LevelFile::Find(const std::string& section) const {
    for (auto& s : sections_)
        if (s.name == section) return &s;
    return nullptr;
}

std::vector<const LevelSection*> LevelFile::FindAll(const std::string& section) const {
    std::vector<const LevelSection*> out;
    for (auto& s : sections_)
        if (s.name == section) out.push_back(&s);
    return out;
}

std::string LevelFile::Error(int line, const std::string& reason) const {
    return name_ + ":" + std::to_string(line) + ": " + reason;
}

// The whole word must be a number: "1.5x" stops early and fails, as do "inf", "nan" and values out
// of range. On failure out is left untouched.
bool ParseFloatWord(const std::string& word, float& out) {
    if (word.empty() || word.size() > 64) return false;
    errno = 0;
    char* end = nullptr;
    float v = std::strtof(word.c_str(), &end);
    if (errno != 0 || end != word.c_str() + word.size() || !std::isfinite(v)) return false;
    out = v;
    return true;
}

// The limit of a billion either way keeps the value inside a 32-bit int, so the cast loses
// nothing.
bool ParseIntWord(const std::string& word, int& out) {
    if (word.empty() || word.size() > 12) return false;
    errno = 0;
    char* end = nullptr;
    long v = std::strtol(word.c_str(), &end, 10);
    if (errno != 0 || end != word.c_str() + word.size() || v < -1000000000L || v > 1000000000L) return false;
    out = static_cast<int>(v);
    return true;
}

// first is the index of the x word, 1 for a line such as "at 3 4". If only y is bad, out.x has
// already been overwritten.
bool ReadVector2(const LevelFile& file, const LevelLine& line, size_t first, Vector2& out, std::string& error) {
    if (line.words.size() < first + 2) {
        error = file.Error(line.number, "'" + line.words[0] + "' needs an x and a y");
        return false;
    }
    if (!ParseFloatWord(line.words[first], out.x) || !ParseFloatWord(line.words[first + 1], out.y)) {
        error = file.Error(line.number, "'" + line.words[first] + " " + line.words[first + 1] + "' is not a point");
        return false;
    }
    return true;
}

// count includes the leading word, so "at 3 4" passes with 3, and the message speaks of 2 values.
// Parse stores no empty lines, so words[0] exists for its lines.
bool ExpectWords(const LevelFile& file, const LevelLine& line, size_t count, std::string& error) {
    if (line.words.size() == count) return true;
    error = file.Error(line.number, "'" + line.words[0] + "' takes " + std::to_string(count - 1) + " values, not " +
                                        std::to_string(line.words.size() - 1));
    return false;
}

}  // namespace jv
