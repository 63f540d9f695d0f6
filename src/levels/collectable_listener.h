#pragma once
// Lets a spear collect a dropped item.

#include "platform/scene/component.h"

namespace tumbrix {

/// On each dropped item: a spear booster that touches it collects it.
class CollectableListener : public engine::Component {
  public:
    void onCollisionEnter(const engine::Collision2D& collision) override;
};

}  // namespace tumbrix
