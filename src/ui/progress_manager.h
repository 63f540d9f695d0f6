#pragma once
// The level progress bar and the booster progress bar.

#include "platform/scene/component.h"

namespace engine {
class Slider;
}  // namespace engine

namespace tumbrix {

/// Shows how much of the level and of the booster progress is done.
class ProgressManager : public engine::Component {
  public:
    engine::Ref<engine::Slider> progressBarSlider;
    engine::Ref<engine::Slider> progressBarSliderBooster;

    /// Shows the share of the level's enemies that are dead.
    void checkProgress();
    /// Shows the booster progress.
    void checkProgressBooster();
};

}  // namespace tumbrix
