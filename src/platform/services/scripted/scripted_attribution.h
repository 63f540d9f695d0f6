#pragma once
// Attribution for tests: records calls, throws when told.

#include <optional>
#include <string>
#include <vector>

#include "platform/services/attribution.h"
#include "platform/services/scripted/scripted_failure.h"

namespace engine {

/// Keeps the configuration, the starts and every tracked event that did not throw.
class ScriptedAttribution : public Attribution {
  public:
    /// One tracked event.
    struct Tracked {
        std::string token;
        std::string transactionId;
        bool operator==(const Tracked&) const = default;
    };

    void configure(const AttributionConfig& config) override;
    void start() override;
    void trackEvent(const std::string& token, const std::string& transactionId = "") override;

    const std::optional<AttributionConfig>& config() const { return config_; }
    int starts() const { return starts_; }
    const std::vector<Tracked>& tracked() const { return tracked_; }
    /// Tracked events with this token.
    int count(const std::string& token) const;
    /// Makes later calls (configure, start, trackEvent) throw.
    ScriptedFailure& failure() { return failure_; }

  private:
    std::optional<AttributionConfig> config_;
    int starts_ = 0;
    std::vector<Tracked> tracked_;
    ScriptedFailure failure_;
};

}  // namespace engine
