/*
 * Passes activation and app events on to the event log, and throws for either until initialise()
 * has run.
 */
#include "platform/services/desktop/desktop_social.h"

#include "platform/base/error.h"
#include "platform/services/event_log.h"

namespace engine {

void DesktopSocial::initialise(std::function<void()> done) {
    // Set before the callback runs, so `done` may itself call activate() or logAppEvent().
    initialised_ = true;
    if (done) done();
}

void DesktopSocial::activate() {
    if (!initialised_) throw Error("social SDK is not initialised");
    events_.write("social", "activate_app");
}

void DesktopSocial::logAppEvent(const std::string& name, const std::vector<EventParam>& params,
                                std::optional<double> valueToSum) {
    if (!initialised_) throw Error("social SDK is not initialised");
    if (!valueToSum) {
        events_.write("social", name, params);
        return;
    }
    std::vector<EventParam> all = params;
    // The sum travels as one more parameter, placed after the caller's own.
    all.emplace_back("_valueToSum", *valueToSum);
    events_.write("social", name, all);
}

}  // namespace engine
