#pragma once
// On a panel: showing it freezes the fling control, hiding it may release it.

#include "platform/scene/component.h"

namespace tumbrix {

/// Freezes the ball while its panel is shown.
class PlayerMoveController : public engine::Component {
  public:
    /// Hiding the panel makes the ball movable again.
    bool letMoveOnDisable = false;

    /// Ball not movable; the level start bar also refreshes fuel and the gas button.
    void onEnable() override;
    /// Ball movable again when letMoveOnDisable.
    void onDisable() override;
};

}  // namespace tumbrix
