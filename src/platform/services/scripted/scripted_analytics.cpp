/*
 * Records analytics events in one list shared by both logEvent overloads, which names and count
 * then read. The failure check precedes each append, so an event that throws leaves no entry.
 */
#include "platform/services/scripted/scripted_analytics.h"

namespace engine {

void ScriptedAnalytics::logEvent(const std::string& name) {
    failure_.check();
    // The false flag tells this overload apart from a call that passed an empty parameter list.
    calls_.push_back({name, {}, false});
}

void ScriptedAnalytics::logEvent(const std::string& name, const std::vector<EventParam>& params) {
    failure_.check();
    calls_.push_back({name, params, true});
}

std::vector<std::string> ScriptedAnalytics::names() const {
    std::vector<std::string> out;
    out.reserve(calls_.size());
    for (const Call& c : calls_) out.push_back(c.name);
    return out;
}

int ScriptedAnalytics::count(const std::string& name) const {
    int n = 0;
    for (const Call& c : calls_)
        if (c.name == name) ++n;
    return n;
}

}  // namespace engine
