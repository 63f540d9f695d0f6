#pragma once
// Haptics on the desktop: a log line per pulse.

#include <functional>

#include "platform/services/haptics.h"

namespace engine {

/// Logs "haptic N ms"; `rumble`, when the app sets it, also drives a controller that can.
/// A non-positive length throws, as the phone's vibrator does.
class DesktopHaptics : public Haptics {
  public:
    void vibrate(int milliseconds) override;

    /// Optional device rumble, set by the app (milliseconds).
    std::function<void(int)> rumble;
    /// Pulses so far.
    int pulses() const { return pulses_; }

  private:
    int pulses_ = 0;
};

}  // namespace engine
