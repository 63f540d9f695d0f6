#pragma once
// A ring of dots whose brightness runs around, for waiting screens.

#include <vector>

#include "platform/scene/component.h"

namespace tumbrix::content {

/// Brightens the dots (children with an Image) one after the other, in real time so it keeps
/// turning in slow motion.
class LoadingSpinner : public engine::Component {
  public:
    /// Turns per second.
    float speed = 1.2f;
    /// Alpha of the dimmest dot.
    float minAlpha = 0.2f;

    void update() override;
};

}  // namespace tumbrix::content
