#pragma once
// A label that shows the fuel-recovery countdown wherever it sits.

#include "platform/scene/component.h"

namespace tumbrix::content {

/// Copies the recovery countdown's text into its own label every frame it is shown.
class MirrorText : public engine::Component {
  public:
    void update() override;
};

}  // namespace tumbrix::content
