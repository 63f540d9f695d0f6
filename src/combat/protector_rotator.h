#pragma once
// The spinning part of a protector ally.

#include "platform/scene/component.h"

namespace tumbrix {

/// Turns its object about z at a steady rate.
class ProtectorRotator : public engine::Component {
  public:
    /// 100 turns a minute is 600 degrees a second.
    float rotationsPerMinute = 100;

    void update() override;
};

}  // namespace tumbrix
