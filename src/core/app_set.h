#pragma once
// Application settings applied at start.

#include "platform/scene/component.h"

namespace tumbrix {

/// Sets the target frame rate.
class AppSet : public engine::Component {
  public:
    /// Sets the target frame rate to 60.
    void awake() override;
};

}  // namespace tumbrix
