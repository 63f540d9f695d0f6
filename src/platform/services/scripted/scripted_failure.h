#pragma once
// Failure switch shared by the scripted services, so tests can drive the game's guards.

#include <string>

namespace engine {

/// Tells a scripted service to throw engine::Error from its operations.
class ScriptedFailure {
  public:
    /// Every later operation throws `message` until clear().
    void failAlways(std::string message);
    /// The next `count` operations throw `message`, later ones succeed.
    void failNext(int count, std::string message);
    /// Operations succeed again.
    void clear();
    /// Throws when a failure is due; each scripted operation calls it first.
    void check();
    /// Operations that threw so far.
    int thrown() const { return thrown_; }

  private:
    std::string message_;
    int remaining_ = 0;
    bool always_ = false;
    int thrown_ = 0;
};

}  // namespace engine
