#pragma once
// The "+points" text that rises from a hit and removes itself.

#include "platform/scene/component.h"

namespace tumbrix {

/// Put on the floating-score template: the copy drifts up and is destroyed after `lifetime`.
class FloatingScore : public engine::Component {
  public:
    /// Game seconds the text stays.
    float lifetime = 0.8f;
    /// World units it drifts up meanwhile.
    float rise = 1.2f;

    /// Starts the drift and the removal.
    void start() override;
};

}  // namespace tumbrix
