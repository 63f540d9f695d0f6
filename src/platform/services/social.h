#pragma once
// The social SDK's app events: initialise, activate the app, log app events.

#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "platform/services/event_param.h"

namespace engine {

/// Implementations may throw engine::Error, which the game's guards log.
class Social {
  public:
    virtual ~Social() = default;
    virtual bool isInitialised() const = 0;
    /// Initialises the SDK; `done` runs on the main thread once it is ready.
    virtual void initialise(std::function<void()> done) = 0;
    /// Sends the app-activation event.
    virtual void activate() = 0;
    /// Logs an app event with an optional value to sum and its parameters.
    virtual void logAppEvent(const std::string& name, const std::vector<EventParam>& params,
                             std::optional<double> valueToSum = std::nullopt) = 0;
};

}  // namespace engine
