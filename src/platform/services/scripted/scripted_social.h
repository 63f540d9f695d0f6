#pragma once
// Social SDK for tests: records calls, can hold the initialisation, throws when told.

#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "platform/services/scripted/scripted_failure.h"
#include "platform/services/social.h"

namespace engine {

/// By default initialise() completes at once; holdInitialise(true) keeps the callback until
/// finishInitialise(). Unlike the desktop one it accepts events in any order and records them.
class ScriptedSocial : public Social {
  public:
    /// One recorded app event.
    struct AppEvent {
        std::string name;
        std::vector<EventParam> params;
        std::optional<double> valueToSum;
    };

    bool isInitialised() const override { return initialised_; }
    void initialise(std::function<void()> done) override;
    void activate() override;
    void logAppEvent(const std::string& name, const std::vector<EventParam>& params,
                     std::optional<double> valueToSum = std::nullopt) override;

    /// Marks the SDK as initialised (or not) without a call.
    void setInitialised(bool v) { initialised_ = v; }
    /// Keeps initialise()'s callback waiting for finishInitialise().
    void holdInitialise(bool hold) { hold_ = hold; }
    /// Completes a held initialisation: marks it done and runs the callback.
    void finishInitialise();
    /// True while a held initialisation waits.
    bool initialisePending() const { return static_cast<bool>(pending_); }

    int initialiseCalls() const { return initialiseCalls_; }
    int activations() const { return activations_; }
    const std::vector<AppEvent>& events() const { return events_; }
    /// Makes later calls throw.
    ScriptedFailure& failure() { return failure_; }

  private:
    bool initialised_ = false;
    bool hold_ = false;
    std::function<void()> pending_;
    int initialiseCalls_ = 0;
    int activations_ = 0;
    std::vector<AppEvent> events_;
    ScriptedFailure failure_;
};

}  // namespace engine
