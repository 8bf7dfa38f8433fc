/*
 * Runs the same arbitrary bytes through the host message parsers for int and bool and traps when
 * an accepted text breaks a length bound.
 */
#include <cstdint>
#include <string>

#include "shell/service.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    std::string text(reinterpret_cast<const char*>(data), size);
    int v = 0;
    bool b = false;
    // A 32-bit int prints in at most 11 characters, as -2147483648 does.
    if (jv::Service::ParseHostInt(text, v) && std::to_string(v).size() > 11) __builtin_trap();
    if (jv::Service::ParseHostBool(text, b) && text.size() != 4 && text.size() != 5) __builtin_trap();
    return 0;
}
