/*
 * Feeds arbitrary bytes to the automation script parser and traps when a rejected input's error
 * does not start with the source name "fuzz" and a colon.
 */
#include <cstdint>
#include <string>

#include "app/automation_script.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    std::string text(reinterpret_cast<const char*>(data), size);
    std::string error;
    auto script = jv::ParseAutomationScript(text, "fuzz", error);
    if (!script && error.rfind("fuzz:", 0) != 0) __builtin_trap();  // every error names the source
    return 0;
}
