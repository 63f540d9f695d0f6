#pragma once
// Show-time behaviour of the booster and upgrade area.

#include "platform/scene/component.h"

namespace tumbrix {

/// Refreshes the upgrade panel when the area opens and holds the ball still while it is open.
class UpgradeAreaEnabled : public engine::Component {
  public:
    void onEnable() override;
    void onDisable() override;
};

}  // namespace tumbrix
