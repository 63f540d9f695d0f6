#pragma once
// Haptics for tests: records pulses, throws when told.

#include <vector>

#include "platform/services/haptics.h"
#include "platform/services/scripted/scripted_failure.h"

namespace engine {

class ScriptedHaptics : public Haptics {
  public:
    void vibrate(int milliseconds) override;

    /// Lengths of the pulses that did not throw, in order.
    const std::vector<int>& pulses() const { return pulses_; }
    /// Makes later pulses throw.
    ScriptedFailure& failure() { return failure_; }

  private:
    std::vector<int> pulses_;
    ScriptedFailure failure_;
};

}  // namespace engine
