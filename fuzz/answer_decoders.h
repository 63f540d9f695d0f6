#pragma once
// The leaderboard server's answers and what is stored of them: each decoder refuses bad text
// with engine::JsonError and nothing else. A new decoder is one more line in its target.

#include <cstddef>
#include <cstdint>
#include <string_view>

#include "platform/base/log.h"
#include "platform/net/json.h"

namespace fuzzing {

/// Decodes `text` as T; a refusal is the expected answer to bad text, anything else (a crash,
/// a sanitizer report, another exception escaping) is a finding.
template <class T>
void decodeAs(std::string_view text) {
    try {
        T value = engine::fromJson<T>(text);
        // What decodes must write back and decode again.
        (void)engine::fromJson<T>(engine::toJson(value));
    } catch (const engine::JsonError&) {
    }
}

inline std::string_view textOf(const uint8_t* data, size_t size) {
    engine::Log::setQuiet(true);
    return {reinterpret_cast<const char*>(data), size};
}

}  // namespace fuzzing
