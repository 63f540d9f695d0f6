#pragma once
// Spins a decoration about the view axis.

#include "platform/scene/component.h"

namespace tumbrix {

/// Turns the object by rotationsPerMinute × 6 degrees per second of game time.
class RotateManager : public engine::Component {
  public:
    /// Rotation speed in turns per minute.
    float rotationsPerMinute = 100;

    void update() override;
};

}  // namespace tumbrix
