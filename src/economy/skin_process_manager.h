#pragma once
// The level-end bar that counts up toward the next skin.

#include "platform/routine/routine.h"
#include "platform/scene/component.h"

namespace tumbrix {

/// On the level-complete panel's skin part: when shown, the bar and its percentage run from
/// the progress before the level to the progress after it.
class SkinProcessManager : public engine::Component {
  public:
    /// The bar is moving.
    bool isStart = false;
    /// Smoothing state of the bar.
    float currentVelocity = 0;
    /// Smoothing time in frames; set from `countSpeed` when shown.
    float velocityFactor = 100;
    /// Seconds per percentage step.
    float countSpeed = 0.02f;
    engine::RoutineHandle startAnimCR;

    /// Sets the bar to the progress before the level and starts counting.
    void onEnable() override;
    /// Moves the bar toward the target while counting.
    void update() override;
    void onDisable() override;

  private:
    engine::Routine startAfterDelay();
    engine::Routine countUp();
};

}  // namespace tumbrix
