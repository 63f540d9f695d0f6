#pragma once
// The trigger at the camera's bottom edge: passing a checkpoint raises the camera's floor.

#include "platform/scene/component.h"

namespace engine {
class Collider2D;
}

namespace tumbrix {

/// On the camera's bottom marker, next to its trigger collider.
class CamBottomControl : public engine::Component {
  public:
    /// A checkpoint sets the hub's checkpointY; a real one also tucks away the start hints.
    void onTriggerEnter(engine::Collider2D& other) override;
};

}  // namespace tumbrix
