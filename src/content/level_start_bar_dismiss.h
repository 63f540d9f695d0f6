#pragma once
// Sends the level start bar away at the first touch on the play field.

#include "platform/component.h"

namespace tumbrix::content {

/// While the level start bar shows, a press that lands on the field, not on the interface,
/// closes it, so play starts on that touch and the bar no longer covers the ball. Made before
/// the ball, so the bar is gone before the ball reads the press.
class LevelStartBarDismiss : public engine::Component {
  public:
    void update() override;
};

}  // namespace tumbrix::content
