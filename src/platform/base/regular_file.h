#pragma once
// Reading and opening files that come from outside: only regular files, and only so much.

#include <cstddef>
#include <string>

namespace engine {

/// True when `path` names nothing yet or a regular file (a FIFO, device or folder would block
/// or never end); otherwise false with `why`.
bool regularOrAbsent(const std::string& path, std::string& why);

/// Reads the regular file at `path` whole when it holds at most `maxBytes`; otherwise false
/// with `why` ("is not a regular file", "is larger than N bytes", the system's reason).
/// Never blocks on a FIFO and never reads past the cap.
bool readRegularFile(const std::string& path, std::size_t maxBytes, std::string& out,
                     std::string& why);

}  // namespace engine
