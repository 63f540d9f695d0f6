#pragma once
// Failures of platform calls. The game's guards catch std::exception and log e.what().

#include <stdexcept>
#include <string>

namespace engine {

/// Base of every failure the engine layer throws.
class Error : public std::runtime_error {
  public:
    using std::runtime_error::runtime_error;
};

/// Thrown when code calls through a handle whose object or component is gone.
class MissingObject : public Error {
  public:
    using Error::Error;
};

}  // namespace engine
