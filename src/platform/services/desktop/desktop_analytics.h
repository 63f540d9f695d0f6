#pragma once
// Analytics written to the event log.

#include "platform/services/analytics.h"

namespace engine {

class EventLog;

/// Writes each event as sdk "analytics". Names the real service would drop (not letters,
/// digits and '_', or longer than 40) are still written, with a log line to catch them early.
class DesktopAnalytics : public Analytics {
  public:
    /// `events` must outlive this object.
    explicit DesktopAnalytics(EventLog& events) : events_(events) {}
    void logEvent(const std::string& name) override;
    void logEvent(const std::string& name, const std::vector<EventParam>& params) override;

    /// True when the service would take `name` as an event name.
    static bool validName(const std::string& name);

  private:
    EventLog& events_;
};

}  // namespace engine
