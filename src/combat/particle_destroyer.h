#pragma once
// A zone that clears away the falling pieces of knocked-down buildings.

#include "platform/scene/component.h"

namespace tumbrix {

/// Trigger zone: removes building debris that falls into it.
class ParticleDestroyer : public engine::Component {
  public:
    /// Destroys a "breakable" piece whose parent is part of a "building".
    void onTriggerEnter(engine::Collider2D& other) override;
};

}  // namespace tumbrix
