#pragma once
// Full reset of the stored settings when its object is shown.

#include "platform/scene/component.h"

namespace tumbrix {

/// Deletes every stored setting each time its object is shown: progress, consent, the
/// leaderboard identity and the once-only event marks alike.
class RemoveData : public engine::Component {
  public:
    void onEnable() override;
};

}  // namespace tumbrix
