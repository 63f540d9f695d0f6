#pragma once
// The haptics facility: one vibration of a number of milliseconds.

namespace engine {

/// Implementations may throw engine::Error, which the game's guards log.
class Haptics {
  public:
    virtual ~Haptics() = default;
    /// One vibration of `milliseconds` (must be positive).
    virtual void vibrate(int milliseconds) = 0;
};

}  // namespace engine
