#pragma once
// Sends the level start bar away at the first touch on the play field.

#include "platform/component.h"

namespace tumbrix::content {

/// On the level start bar: a press that lands on the field, not on the interface, closes the
/// bar, so play starts on the touch and the bar no longer covers the ball.
class LevelStartBarDismiss : public engine::Component {
  public:
    void update() override;
};

}  // namespace tumbrix::content
