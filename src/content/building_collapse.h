#pragma once
// A knocked-down building falls apart into its debris.

#include "platform/scene/component.h"

namespace tumbrix::content {

/// On a building's root (tagged "building"): once its target child "body" is gone, the
/// hidden "debris" children appear where the building stood and tumble down, each on its
/// own, until the debris zone below the area clears them; the empty root then goes too.
class BuildingCollapse : public engine::Component {
  public:
    /// Seconds the root waits for its debris before it removes itself.
    float clearAfter = 4;

    void update() override;

  private:
    bool collapsed_ = false;
    float since_ = 0;
    void collapse();
};

}  // namespace tumbrix::content
