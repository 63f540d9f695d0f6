/*
 * Records attribution setup, starts and tracked events for tests to inspect. Each operation checks
 * for a scripted failure before changing anything, and no order between configure, start and
 * trackEvent is enforced.
 */
#include "platform/services/scripted/scripted_attribution.h"

namespace engine {

void ScriptedAttribution::configure(const AttributionConfig& config) {
    failure_.check();
    config_ = config;
}

void ScriptedAttribution::start() {
    failure_.check();
    ++starts_;
}

void ScriptedAttribution::trackEvent(const std::string& token, const std::string& transactionId) {
    failure_.check();
    tracked_.push_back({token, transactionId});
}

int ScriptedAttribution::count(const std::string& token) const {
    int n = 0;
    for (const Tracked& t : tracked_)
        if (t.token == token) ++n;
    return n;
}

}  // namespace engine
