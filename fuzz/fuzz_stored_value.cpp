/*
 * Gives the same bytes to both stored value parsers: a rejected assignment must leave an error
 * text, while the typed parse only has to return.
 */
#include <cstdint>
#include <string>

#include "platform/store/stored_value.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    std::string text(reinterpret_cast<const char*>(data), size);
    std::string key, error;
    jv::StoredValue value;
    if (!jv::ParsePrefAssignment(text, key, value, error) && error.empty()) __builtin_trap();
    jv::ParseTypedValue(text, value, error);
    return 0;
}
