#pragma once

#include <cstddef>
#include <string>
#include <variant>

#include "platform/engine/trace.h"

namespace jv {

// A stored key holds exactly one of these; the variant index is the type.
enum class StoredType { Int = 0, Float = 1, String = 2 };
using StoredValue = std::variant<int, float, std::string>;

inline StoredType TypeOf(const StoredValue& v) { return static_cast<StoredType>(v.index()); }
const char* TypeName(StoredType type);  // "int", "float", "string"

// Floats print in their shortest round-trip form ("0.1", not 0.100000001).
std::string FormatStoredValue(const StoredValue& v);
// A float goes out as the double that prints like the float, so the trace
// shows 0.1 rather than 0.10000000149011612.
TraceValue ToTraceValue(const StoredValue& v);

// Outside input (command line, scripts) is bounded; the game's own writes are not.
constexpr std::size_t kMaxPrefKeyBytes = 256;
constexpr std::size_t kMaxPrefTextBytes = 64 * 1024;

// Non-empty, at most kMaxPrefKeyBytes, UTF-8, no control characters: keys
// appear in tab-separated listings and in JSON.
bool ValidatePrefKey(const std::string& key, std::string& error);

// "i:5" int, "f:0.5" float, "s:text" string; otherwise a plain integer is an
// int, a plain decimal number a float, anything else a string. Out-of-range
// numbers and NaN/infinity are errors, never wrapped or clamped. On error
// `out` is left untouched.
bool ParseTypedValue(const std::string& text, StoredValue& out, std::string& error);

// "KEY=VALUE" as given to the runner's --set: split at the first '=', the key
// checked by ValidatePrefKey, the value by ParseTypedValue.
bool ParsePrefAssignment(const std::string& text, std::string& key, StoredValue& value,
                         std::string& error);

}  // namespace jv
