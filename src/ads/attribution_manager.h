#pragma once
// Starts the install-attribution SDK.

#include <string>

#include "platform/scene/component.h"

namespace tumbrix {

/// Sits on its own scene object; configures and starts the SDK before its first frame.
class AttributionManager : public engine::Component {
  public:
    /// Starts the SDK with the build's app token.
    void start() override;
    /// Configures the SDK for production and starts it.
    void initAttribution(const std::string& appToken);
};

}  // namespace tumbrix
