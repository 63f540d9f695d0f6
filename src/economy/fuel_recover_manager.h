#pragma once
// The countdown that refills an empty fuel tank after a while.

#include "platform/routine/routine.h"
#include "platform/routine/time.h"
#include "platform/scene/component.h"

namespace engine {
class Text;
}  // namespace engine

namespace tumbrix {

/// Counts down to the stored recovery deadline while the tank is empty.
class FuelRecoverManager : public engine::Component {
  public:
    engine::Ref<engine::Text> countDownText;
    /// The running countdown.
    engine::RoutineHandle countdownCR;

    /// Starts (or restarts) the recovery countdown.
    void startCountdown();
    /// Stops the running countdown.
    void stopAction();
    /// Shows an empty countdown.
    void resetCountdownText();

  private:
    /// Counts the seconds to the stored deadline from `now`, then refills.
    engine::Routine countdown(engine::WallTime now);
    void showRemaining(long seconds);
};

}  // namespace tumbrix
