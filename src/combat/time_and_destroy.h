#pragma once
// Self-removal of short-lived effects.

#include "platform/routine/routine.h"
#include "platform/scene/component.h"

namespace tumbrix {

/// Destroys its object a while after it starts.
class TimeAndDestroy : public engine::Component {
  public:
    /// Seconds of game time before the object goes; 0 means the standard 3 seconds.
    float destroyTime = 0;

    /// Starts the countdown.
    void start() override;

  private:
    engine::Routine waitAndDestroy();
};

}  // namespace tumbrix
