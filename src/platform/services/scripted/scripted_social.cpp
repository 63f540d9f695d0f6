/*
 * Counts or records a call only after the failure check passes, so one that throws leaves no
 * trace.
 */
#include "platform/services/scripted/scripted_social.h"

namespace engine {

void ScriptedSocial::initialise(std::function<void()> done) {
    failure_.check();
    ++initialiseCalls_;
    if (hold_) {
        // An empty callback becomes a no-op, so initialisePending() still turns true.
        pending_ = done ? std::move(done) : [] {};
        return;
    }
    initialised_ = true;
    if (done) done();
}

void ScriptedSocial::finishInitialise() {
    initialised_ = true;
    auto done = std::move(pending_);
    // Emptied before the callback runs, so one that starts another held initialisation keeps its
    // new pending callback.
    pending_ = nullptr;
    if (done) done();
}

void ScriptedSocial::activate() {
    failure_.check();
    ++activations_;
}

void ScriptedSocial::logAppEvent(const std::string& name, const std::vector<EventParam>& params,
                                 std::optional<double> valueToSum) {
    failure_.check();
    events_.push_back({name, params, valueToSum});
}

}  // namespace engine
