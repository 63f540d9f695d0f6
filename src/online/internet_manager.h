#pragma once
// The connectivity check run before some actions.

#include <functional>

#include "platform/component.h"

namespace tumbrix {

/// Runs an action now, or after a successful probe of a public web page.
class InternetManager : public engine::Component {
  public:
    /// Shown while a probe runs.
    engine::ObjRef checkingPanel;
    /// The no-connection notice.
    engine::ObjRef failPanel;

    /// Runs `act` once the device is online; shows `activateOnFail` when it is not.
    void checkInternet(std::function<void()> act, engine::ObjRef activateOnFail);
    /// Hides the notice and the probe panel.
    void hideBoxes();
    /// Probes the connection and reports whether it worked.
    engine::Routine checkInternetConnection(std::function<void(bool)> action);
};

}  // namespace tumbrix
