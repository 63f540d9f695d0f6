#pragma once
// Refreshes the skin cells each time the skin panel opens.

#include "platform/scene/component.h"

namespace tumbrix {

/// Asks the skin manager to lay out the skins when its panel is shown.
class OpenSkinInit : public engine::Component {
  public:
    void onEnable() override;
};

}  // namespace tumbrix
