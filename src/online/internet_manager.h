#pragma once
// The connectivity check run before some actions.

#include <functional>
#include <string>

#include "platform/routine/routine.h"
#include "platform/scene/component.h"

namespace tumbrix {

/// Runs an action now, or after a successful probe of a public web page.
class InternetManager : public engine::Component {
  public:
    /// Shown while a probe runs.
    engine::ObjRef checkingPanel;
    /// The no-connection notice.
    engine::ObjRef failPanel;

    /// With "internetprotect" on, probes first: `act` runs only once the probe succeeds, and
    /// a failed probe shows `activateOnFail` (if any) and the notice instead. Off, runs `act`
    /// at once.
    void checkInternet(std::function<void()> act, engine::ObjRef activateOnFail);
    /// Hides the notice and the probe panel.
    void hideBoxes();
    /// One GET of the probe page, then `action(true)` when it ended with neither a network
    /// nor an HTTP error. Waits without blocking a frame.
    engine::Routine checkInternetConnection(std::function<void(bool)> action);
    /// The page probed: the remote text "probeurl" when set, else the build's probe page, else
    /// the leaderboard server's start data.
    std::string probeUrl();

    /// Remote text value naming another probe page.
    static constexpr const char* kProbeKey = "probeurl";

  private:
    void probeAnswered(bool connected, const std::function<void()>& act,
                       const engine::ObjRef& activateOnFail);
};

}  // namespace tumbrix
