/*
 * Spells bytes drawn from std::random_device as hex text, and turns an exception from the device
 * into Error.
 */
#include "platform/base/token.h"

#include <random>

#include "platform/base/error.h"

namespace engine {

std::string randomToken(std::size_t bytes) {
    static const char* kHex = "0123456789abcdef";
    std::string out;
    out.reserve(bytes * 2);
    try {
        std::random_device source;
        for (std::size_t i = 0; i < bytes; ++i) {
            // Keeps the low eight bits of a draw: 0xa7 becomes "a7", high half first.
            const unsigned v = source() & 0xffu;
            out += kHex[v >> 4];
            out += kHex[v & 0xf];
        }
    } catch (const std::exception& e) {
        throw Error(std::string("no random source: ") + e.what());
    }
    return out;
}

}  // namespace engine
