#pragma once
// Unguessable random texts for per-install secrets.

#include <cstddef>
#include <string>

namespace engine {

/// `bytes` bytes from the system's random source, as lower-case hex. Throws engine::Error when
/// the source fails.
std::string randomToken(std::size_t bytes = 32);

}  // namespace engine
