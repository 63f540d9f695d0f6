/*
 * Passes events on to the event log, checking names on the way without holding any back.
 */
#include "platform/services/desktop/desktop_analytics.h"

#include <cctype>

#include "platform/base/log.h"
#include "platform/services/event_log.h"

namespace engine {

bool DesktopAnalytics::validName(const std::string& name) {
    if (name.empty() || name.size() > 40) return false;
    // The first character must be a letter, so "level_2" passes while "2nd_level" and "_level"
    // fail.
    if (!std::isalpha(static_cast<unsigned char>(name[0]))) return false;
    for (char c : name)
        if (!std::isalnum(static_cast<unsigned char>(c)) && c != '_') return false;
    return true;
}

void DesktopAnalytics::logEvent(const std::string& name) {
    logEvent(name, {});
}

void DesktopAnalytics::logEvent(const std::string& name, const std::vector<EventParam>& params) {
    if (!validName(name))
        log("analytics: event name '" + name + "' would be dropped by the service");
    events_.write("analytics", name, params);
}

}  // namespace engine
