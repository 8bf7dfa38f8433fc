#include <algorithm>
#include <cstdint>
#include <vector>

#include "platform/shooter/net/lobby_message.h"

// Whatever decodes must encode back to the very same bytes: every field the
// decoder lets through is one the encoder can produce.
extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    auto m = jv::shooter::net::DecodeLobby(data, size);
    if (!m) return 0;
    std::vector<std::uint8_t> again = jv::shooter::net::EncodeLobby(*m);
    if (again.size() != size || !std::equal(again.begin(), again.end(), data)) __builtin_trap();
    return 0;
}
