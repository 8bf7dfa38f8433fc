/*
 * Turns text into typed stored values and back, and checks keys and text that come from outside.
 * ParsePrefAssignment splits its input, then hands the key to ValidatePrefKey and the value to
 * ParseTypedValue, which picks the int, float or text parser by prefix or by the look of the
 * number. A failure returns false with a message in error, and the outputs are assigned only on
 * success. Going the other way, FormatStoredValue makes text and ToTraceValue builds on it for
 * finite floats. No state is kept between calls.
 */
#include "platform/store/stored_value.h"

#include <charconv>
#include <cmath>
#include <string_view>
#include <system_error>

namespace jv {
namespace {

// The offending text, cut short so an error stays one readable line.
std::string Quoted(std::string_view text) {
    constexpr std::size_t kShown = 40;
    if (text.size() <= kShown) return "'" + std::string(text) + "'";
    // text[cut] is the first byte dropped. If a two-byte character fills bytes 39 and 40, byte 40
    // is a continuation byte, so cut steps back to 39 and the whole character goes.
    std::size_t cut = kShown;
    while (cut > 0 && (static_cast<unsigned char>(text[cut]) & 0xC0) == 0x80) --cut;  // keep UTF-8 whole
    return "'" + std::string(text.substr(0, cut)) + "...' (" + std::to_string(text.size()) + " bytes)";
}

bool IsUtf8(std::string_view s) {
    std::size_t i = 0;
    while (i < s.size()) {
        unsigned char c = static_cast<unsigned char>(s[i]);
        int extra;
        std::uint32_t cp;
        if (c < 0x80) { ++i; continue; }
        // C0 and C1 could only begin overlong two-byte forms, so they are refused here and the
        // check after the loop needs no case for extra == 1.
        if (c >= 0xC2 && c <= 0xDF) { extra = 1; cp = c & 0x1F; }
        else if (c >= 0xE0 && c <= 0xEF) { extra = 2; cp = c & 0x0F; }
        else if (c >= 0xF0 && c <= 0xF4) { extra = 3; cp = c & 0x07; }
        else return false;
        if (i + extra >= s.size()) return false;  // truncated sequence
        for (int k = 1; k <= extra; ++k) {
            unsigned char cc = static_cast<unsigned char>(s[i + k]);
            if ((cc & 0xC0) != 0x80) return false;
            // Each continuation byte adds six bits: C3 A9 starts as 3 and becomes (3 << 6) | 0x29
            // = 0xE9.
            cp = (cp << 6) | (cc & 0x3F);
        }
        // Overlong forms, UTF-16 surrogates and code points past U+10FFFF.
        if ((extra == 2 && cp < 0x800) || (extra == 3 && cp < 0x10000) ||
            (cp >= 0xD800 && cp <= 0xDFFF) || cp > 0x10FFFF)
            return false;
        i += extra + 1;
    }
    return true;
}

enum class NumberShape { None, Integer, Decimal };

// [+-]? (digits [. digits?] | . digits) ([eE] [+-]? digits)?  Nothing else
// counts as a number: no spaces, hex, "inf" or "nan".
NumberShape ShapeOf(std::string_view s) {
    std::size_t i = 0, n = s.size();
    auto digits = [&] {
        std::size_t start = i;
        while (i < n && s[i] >= '0' && s[i] <= '9') ++i;
        return i - start;
    };
    if (i < n && (s[i] == '+' || s[i] == '-')) ++i;
    // Digits on both sides of the point are counted together, so "5." and ".5" pass while "." and
    // "+" do not.
    std::size_t mantissa = digits();
    bool decimal = false;
    if (i < n && s[i] == '.') {
        ++i;
        mantissa += digits();
        decimal = true;
    }
    if (mantissa == 0) return NumberShape::None;
    if (i < n && (s[i] == 'e' || s[i] == 'E')) {
        ++i;
        if (i < n && (s[i] == '+' || s[i] == '-')) ++i;
        if (digits() == 0) return NumberShape::None;
        // An exponent alone makes the number a decimal, so a plain "1e3" is stored as a float.
        decimal = true;
    }
    if (i != n) return NumberShape::None;
    return decimal ? NumberShape::Decimal : NumberShape::Integer;
}

// from_chars takes no leading '+'.
std::string_view WithoutPlus(std::string_view s) { return !s.empty() && s[0] == '+' ? s.substr(1) : s; }

bool ParseInt(std::string_view s, StoredValue& out, std::string& error) {
    if (ShapeOf(s) != NumberShape::Integer) {
        error = "not an integer: " + Quoted(s);
        return false;
    }
    // ShapeOf has already refused a second sign such as "+-5", so dropping the plus cannot expose
    // a minus.
    std::string_view digits = WithoutPlus(s);
    int v = 0;
    auto [end, ec] = std::from_chars(digits.data(), digits.data() + digits.size(), v);
    // The shape check puts no limit on length, so "2147483648" gets this far and is refused here
    // when int has 32 bits.
    if (ec == std::errc::result_out_of_range) {
        error = "integer out of range: " + Quoted(s);
        return false;
    }
    if (ec != std::errc{} || end != digits.data() + digits.size()) {
        error = "not an integer: " + Quoted(s);
        return false;
    }
    out = v;
    return true;
}

bool ParseFloat(std::string_view s, StoredValue& out, std::string& error) {
    // Integer shapes are welcome too, so "f:5" stores the float 5.
    if (ShapeOf(s) == NumberShape::None) {
        error = "not a number: " + Quoted(s);
        return false;
    }
    std::string_view digits = WithoutPlus(s);
    float v = 0;
    auto [end, ec] = std::from_chars(digits.data(), digits.data() + digits.size(), v);
    if (ec == std::errc::result_out_of_range || (ec == std::errc{} && !std::isfinite(v))) {
        error = "number out of float range: " + Quoted(s);
        return false;
    }
    if (ec != std::errc{} || end != digits.data() + digits.size()) {
        error = "not a number: " + Quoted(s);
        return false;
    }
    out = v;
    return true;
}

bool ParseText(std::string_view s, StoredValue& out, std::string& error) {
    // Size is checked first, which bounds the UTF-8 scan below; a text of exactly
    // kMaxPrefTextBytes is accepted.
    if (s.size() > kMaxPrefTextBytes) {
        error = "text longer than " + std::to_string(kMaxPrefTextBytes) + " bytes: " + Quoted(s);
        return false;
    }
    if (!IsUtf8(s)) {
        error = "text is not valid UTF-8: " + Quoted(s);
        return false;
    }
    out = std::string(s);
    return true;
}

}  // namespace

const char* TypeName(StoredType type) {
    switch (type) {
        case StoredType::Int: return "int";
        case StoredType::Float: return "float";
        case StoredType::String: return "string";
    }
    return "?";
}

std::string FormatStoredValue(const StoredValue& v) {
    if (auto* i = std::get_if<int>(&v)) return std::to_string(*i);
    if (auto* f = std::get_if<float>(&v)) {
        char buf[64];
        // to_chars writes no terminating zero, so the string's length must come from r.ptr.
        auto r = std::to_chars(buf, buf + sizeof buf, *f);
        return std::string(buf, r.ptr);
    }
    return std::get<std::string>(v);
}

TraceValue ToTraceValue(const StoredValue& v) {
    if (auto* i = std::get_if<int>(&v)) return static_cast<std::int64_t>(*i);
    if (auto* f = std::get_if<float>(&v)) {
        // Infinity and NaN have no decimal digits to carry over, so they are widened directly.
        if (!std::isfinite(*f)) return static_cast<double>(*f);
        std::string shortest = FormatStoredValue(v);
        double d = 0;
        // The text comes straight from to_chars for a finite float, so it parses in full and the
        // result code is not looked at.
        std::from_chars(shortest.data(), shortest.data() + shortest.size(), d);
        return d;
    }
    return std::get<std::string>(v);
}

bool ValidatePrefKey(const std::string& key, std::string& error) {
    if (key.empty()) {
        error = "empty key";
        return false;
    }
    if (key.size() > kMaxPrefKeyBytes) {
        error = "key longer than " + std::to_string(kMaxPrefKeyBytes) + " bytes: " + Quoted(key);
        return false;
    }
    if (!IsUtf8(key)) {
        error = "key is not valid UTF-8: " + Quoted(key);
        return false;
    }
    // The cast matters where char is signed: byte C3 of a valid UTF-8 key would be negative there,
    // and so compare below 0x20.
    for (char c : key)
        if (static_cast<unsigned char>(c) < 0x20 || c == 0x7F) {
            error = "key has a control character: " + Quoted(key);
            return false;
        }
    return true;
}

bool ParseTypedValue(const std::string& text, StoredValue& out, std::string& error) {
    std::string_view s = text;
    // A known prefix is binding: "s:5" stores the string "5", and "i:abc" is an error rather than
    // text.
    if (s.size() >= 2 && s[1] == ':') {
        std::string_view rest = s.substr(2);
        switch (s[0]) {
            case 'i': return ParseInt(rest, out, error);
            case 'f': return ParseFloat(rest, out, error);
            case 's': return ParseText(rest, out, error);
            default: break;  // "x:..." is plain text
        }
    }
    switch (ShapeOf(s)) {
        // Too large an integer does not fall back to float: a plain "3000000000" fails in ParseInt
        // with a 32-bit int.
        case NumberShape::Integer: return ParseInt(s, out, error);
        case NumberShape::Decimal: return ParseFloat(s, out, error);
        case NumberShape::None: return ParseText(s, out, error);
    }
    return false;
}

bool ParsePrefAssignment(const std::string& text, std::string& key, StoredValue& value,
                         std::string& error) {
    // "=5" yields an empty key, which ValidatePrefKey refuses, while "name=" is valid and stores
    // an empty string.
    auto eq = text.find('=');
    if (eq == std::string::npos) {
        error = "expected KEY=VALUE: " + Quoted(text);
        return false;
    }
    std::string k = text.substr(0, eq);
    // Both halves are built in locals and moved out at the end, so a bad value leaves the caller's
    // key unchanged as well.
    StoredValue v;
    if (!ValidatePrefKey(k, error) || !ParseTypedValue(text.substr(eq + 1), v, error)) return false;
    key = std::move(k);
    value = std::move(v);
    return true;
}

}  // namespace jv
