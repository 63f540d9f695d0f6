#pragma once
// The aggression bar: quick hits fill it and turn on the tripled-score mode.

#include "platform/routine/routine.h"
#include "platform/scene/component.h"

namespace engine {
class Slider;
}  // namespace engine

namespace tumbrix {

/// Collects hit power; at 100 the aggression mode is on until hits stop coming.
class AgressionManager : public engine::Component {
  public:
    engine::Ref<engine::Slider> agressionSlider;
    /// Shown while aggression mode is on.
    engine::ObjRef agressionPrefab;
    /// Shown while aggression mode is on.
    engine::ObjRef maxAnim;
    /// Burst spawned at the ball for each hit in aggression mode.
    engine::ObjRef agressionEffectPrefab;
    /// The feature is on.
    bool isStart = false;
    /// Accumulated hit power; the bar shows score / 100.
    float score = 0;
    int hitPower = 30;
    /// Seconds without a hit after which the score drops to 0.
    float waitTime = 3;
    /// Smoothing of the bar, in physics steps.
    int velocityFactor = 100;
    float currentVelocity = 0;
    bool agressionOn = false;
    /// The running reset timer.
    engine::RoutineHandle cr;

    /// Shows or hides the aggression objects.
    void update() override;
    /// Moves the bar towards the score.
    void fixedUpdate() override;
    /// Switches the bar on when the feature is on.
    void startAgressionBar();
    /// Counts one landed hit.
    void addHit();
    /// Empties the bar.
    void resetData();
    /// Stops the reset timer.
    void stopCountdown();

  private:
    /// The burst at the ball, and the ball's aggression destroy effect.
    void burstAtBall();
    /// Empties the bar after waitTime without a hit.
    engine::Routine resetCountdown();
};

}  // namespace tumbrix
