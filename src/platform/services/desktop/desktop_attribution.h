#pragma once
// Attribution written to the event log.

#include <string>
#include <vector>

#include "platform/services/attribution.h"

namespace engine {

class EventLog;

/// Writes sdk "attribution" lines: "start" with the configuration, then one line per tracked
/// token. Events tracked before start() are held, as the real SDK does, and written at start.
class DesktopAttribution : public Attribution {
  public:
    /// `events` must outlive this object.
    explicit DesktopAttribution(EventLog& events) : events_(events) {}
    void configure(const AttributionConfig& config) override;
    void start() override;
    void trackEvent(const std::string& token, const std::string& transactionId = "") override;

    bool started() const { return started_; }
    const AttributionConfig& config() const { return config_; }

  private:
    void write(const std::string& token, const std::string& transactionId);

    EventLog& events_;
    AttributionConfig config_;
    bool started_ = false;
    std::vector<std::pair<std::string, std::string>> held_;
};

}  // namespace engine
