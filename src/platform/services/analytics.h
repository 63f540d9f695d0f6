#pragma once
// The analytics SDK as the game sees it: named events, some with parameters.

#include <string>
#include <vector>

#include "platform/services/event_param.h"

namespace engine {

/// Named events; implementations may throw engine::Error, which the game's guards log.
class Analytics {
  public:
    virtual ~Analytics() = default;
    /// Logs an event without parameters.
    virtual void logEvent(const std::string& name) = 0;
    /// Logs an event with parameters, kept in the given order.
    virtual void logEvent(const std::string& name, const std::vector<EventParam>& params) = 0;
};

}  // namespace engine
