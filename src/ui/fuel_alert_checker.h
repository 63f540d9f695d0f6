#pragma once
// Takes the fuel warning down once the tank has enough.

#include "platform/scene/component.h"

namespace tumbrix {

/// Hides the fuel gauge's warning once the fuel reaches 40; it never shows it.
class FuelAlertChecker : public engine::Component {
  public:
    void update() override;
};

}  // namespace tumbrix
