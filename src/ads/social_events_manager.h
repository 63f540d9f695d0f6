#pragma once
// Level events sent to the social SDK.

#include <string>

#include "platform/scene/component.h"

namespace tumbrix {

/// Starts the social SDK and logs level start, restart, failure and completion.
class SocialEventsManager : public engine::Component {
  public:
    /// Starts the social SDK and activates the app.
    void awake() override;
    /// A level started.
    void LogLevelStartedEvent(const std::string& level);
    /// A level was restarted.
    void LogLevelRestartEvent(const std::string& level);
    /// A level was failed.
    void LogLevelFailedEvent(const std::string& level);
    /// A level was completed.
    void LogLevelCompleteEvent(const std::string& level);

  private:
    /// One app event with the level as its only parameter; a failure is only logged.
    void logLevelEvent(const std::string& name, const std::string& level);
};

}  // namespace tumbrix
