#pragma once
// Analytics for tests: records calls, throws when told.

#include <string>
#include <vector>

#include "platform/services/analytics.h"
#include "platform/services/scripted/scripted_failure.h"

namespace engine {

/// Keeps every event that did not throw, in call order.
class ScriptedAnalytics : public Analytics {
  public:
    /// One recorded call.
    struct Call {
        std::string name;
        std::vector<EventParam> params;
        /// True when the call used the overload with parameters.
        bool withParams = false;
    };

    void logEvent(const std::string& name) override;
    void logEvent(const std::string& name, const std::vector<EventParam>& params) override;

    const std::vector<Call>& calls() const { return calls_; }
    /// Just the names, in order.
    std::vector<std::string> names() const;
    /// Calls named `name`.
    int count(const std::string& name) const;
    void clear() { calls_.clear(); }
    /// Makes later calls throw.
    ScriptedFailure& failure() { return failure_; }

  private:
    std::vector<Call> calls_;
    ScriptedFailure failure_;
};

}  // namespace engine
