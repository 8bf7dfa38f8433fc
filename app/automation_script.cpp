/*
 * Converts between script text and timed actions. The parser takes the text line by line, splits
 * each line into words, deals with comments and scene lines first, and then reads a time, a verb
 * and the verb's arguments. The first bad line ends the parse with a message, so a caller gets the
 * full list or nothing. The formatter writes one action as a line the parser reads back, so a
 * change to a verb or its argument order has to be made on both sides.
 */
#include "app/automation_script.h"

#include <cerrno>
#include <cmath>
#include <cstdlib>
#include <sstream>

namespace jv {

namespace {

constexpr size_t kMaxLineLength = 4096;

std::vector<std::string> SplitWords(const std::string& s) {
    std::vector<std::string> out;
    std::istringstream in(s);
    std::string w;
    while (in >> w) out.push_back(w);
    return out;
}

// The whole word must be a finite number: "1.5s" leaves text behind, "nan" is not finite and
// "1e999" overflows. The out value may be changed even when the result is false.
bool ParseDouble(const std::string& s, double& out) {
    if (s.empty()) return false;
    // strtod sets errno on a range error but never clears it, so an old value would reject a good
    // number.
    errno = 0;
    char* end = nullptr;
    out = std::strtod(s.c_str(), &end);
    return errno == 0 && end && *end == '\0' && std::isfinite(out);
}

bool ParseSeat(const std::string& s, int& seat) {
    if (s.size() != 1 || s[0] < '0' || s[0] > '3') return false;
    seat = s[0] - '0';
    return true;
}

bool ParseSeed(const std::string& s, std::uint64_t& out) {
    // The largest 64-bit value, 18446744073709551615, has 20 digits. A larger 20-digit number is
    // caught by errno below, and the digit check keeps out the signs and spaces strtoull would
    // accept.
    if (s.empty() || s.size() > 20) return false;
    for (char c : s)
        if (c < '0' || c > '9') return false;
    errno = 0;
    out = std::strtoull(s.c_str(), nullptr, 10);
    return errno == 0;
}

// The rest of the line after the first n words, with its inner spaces kept.
std::string RestAfterWords(const std::string& line, int n) {
    // For "1.5 click Big  Red " and n = 2, i stops at "Big" and the result is "Big  Red". With no
    // words left, i reaches the end and the result is empty.
    size_t i = 0;
    for (int w = 0; w < n; ++w) {
        while (i < line.size() && std::isspace(static_cast<unsigned char>(line[i]))) ++i;
        while (i < line.size() && !std::isspace(static_cast<unsigned char>(line[i]))) ++i;
    }
    while (i < line.size() && std::isspace(static_cast<unsigned char>(line[i]))) ++i;
    size_t e = line.size();
    while (e > i && std::isspace(static_cast<unsigned char>(line[e - 1]))) --e;
    return line.substr(i, e - i);
}

}  // namespace

std::optional<AutomationScript> ParseAutomationScript(const std::string& text, const std::string& source,
                                                      std::string& error) {
    AutomationScript script;
    std::istringstream in(text);
    std::string line;
    int number = 0;
    // Captures by reference, so the message carries the number of the line being read at the time
    // of the call.
    auto fail = [&](const std::string& why) {
        error = source + ":" + std::to_string(number) + ": " + why;
        return std::nullopt;
    };
    while (std::getline(in, line)) {
        ++number;
        // getline removes only the newline, so files with CRLF endings still carry the carriage
        // return.
        if (!line.empty() && line.back() == '\r') line.pop_back();
        if (line.size() > kMaxLineLength) return fail("line longer than 4096 characters");
        auto words = SplitWords(line);
        if (words.empty()) continue;
        if (words[0][0] == '#') {
            // Only a separate "#" followed by "seed" counts; "#seed 5" is an ordinary comment. A
            // later seed line replaces an earlier one.
            if (words[0] == "#" && words.size() >= 2 && words[1] == "seed") {
                std::uint64_t seed;
                if (words.size() != 3 || !ParseSeed(words[2], seed)) return fail("malformed seed line");
                script.seed = seed;
            }
            continue;
        }
        ScriptAction a;
        a.line = number;
        // Tested before the time is parsed because a scene line has none; t stays 0.
        if (words[0] == "scene") {
            if (words.size() != 2) return fail("'scene' takes one scene name");
            a.kind = ScriptAction::Kind::WaitScene;
            a.name = words[1];
            script.actions.push_back(a);
            continue;
        }
        if (!ParseDouble(words[0], a.t) || a.t < 0) return fail("expected a time in seconds, got '" + words[0] + "'");
        if (words.size() < 2) return fail("missing action after the time");
        const std::string& verb = words[1];
        // Cannot wrap below zero, since at least two words were required just above.
        auto argc = words.size() - 2;
        if (verb == "press" || verb == "release" || verb == "tap") {
            a.kind = verb == "press" ? ScriptAction::Kind::Press
                     : verb == "release" ? ScriptAction::Kind::Release
                                         : ScriptAction::Kind::Tap;
            if (argc != 1 || !ParseSeat(words[2], a.seat)) return fail("'" + verb + "' takes a seat 0 to 3");
        } else if (verb == "stick") {
            a.kind = ScriptAction::Kind::Stick;
            double x, y;
            if (argc != 3 || !ParseSeat(words[2], a.seat)) return fail("'stick' takes a seat 0 to 3 and X Y");
            // The range is checked on the doubles, before narrowing to float could round a value
            // just over 1 down to 1.
            if (!ParseDouble(words[3], x) || !ParseDouble(words[4], y) || std::fabs(x) > 1 || std::fabs(y) > 1)
                return fail("'stick' values must be numbers from -1 to 1");
            a.x = static_cast<float>(x);
            a.y = static_cast<float>(y);
        } else if (verb == "click") {
            a.kind = ScriptAction::Kind::Click;
            if (argc < 1) return fail("'click' takes a button name");
            // Taken from the raw line, not from the words, so a button name may contain spaces.
            a.name = RestAfterWords(line, 2);
        } else if (verb == "host") {
            a.kind = ScriptAction::Kind::Host;
            if (argc < 1) return fail("'host' takes a message name");
            a.name = words[2];
            a.text = RestAfterWords(line, 3);
        } else if (verb == "key") {
            a.kind = ScriptAction::Kind::Key;
            if (argc < 1) return fail("'key' takes a key name");
            a.name = RestAfterWords(line, 2);
        } else {
            return fail("unknown action '" + verb + "'");
        }
        script.actions.push_back(a);
    }
    return script;
}

std::string FormatScriptAction(const ScriptAction& a) {
    std::ostringstream out;
    if (a.kind == ScriptAction::Kind::WaitScene) return "scene " + a.name;
    char t[32];
    // Four decimals are off by at most 0.00005 s, a small part of a 1/60 s frame: frame 1 becomes
    // 0.0167, and 0.0167 * 60 still rounds to 1.
    std::snprintf(t, sizeof t, "%.4f", a.t);
    out << t << ' ';
    switch (a.kind) {
        case ScriptAction::Kind::Press: out << "press " << a.seat; break;
        case ScriptAction::Kind::Release: out << "release " << a.seat; break;
        case ScriptAction::Kind::Tap: out << "tap " << a.seat; break;
        case ScriptAction::Kind::Stick: {
            char v[64];
            std::snprintf(v, sizeof v, "%.4f %.4f", a.x, a.y);
            out << "stick " << a.seat << ' ' << v;
            break;
        }
        case ScriptAction::Kind::Click: out << "click " << a.name; break;
        case ScriptAction::Kind::Host: out << "host " << a.name << (a.text.empty() ? "" : " " + a.text); break;
        case ScriptAction::Kind::Key: out << "key " << a.name; break;
        case ScriptAction::Kind::WaitScene: break;
    }
    return out.str();
}

}  // namespace jv
