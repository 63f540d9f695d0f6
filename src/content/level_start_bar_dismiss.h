#pragma once
// Sends the level start bar away at the first touch on the play field.

#include "platform/scene/component.h"

namespace tumbrix::content {

/// While the level start bar shows, a press anywhere but on the bar
/// closes it, so play starts on that touch and the bar no longer covers the ball.
class LevelStartBarDismiss : public engine::Component {
  public:
    void update() override;
};

}  // namespace tumbrix::content
