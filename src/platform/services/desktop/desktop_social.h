#pragma once
// Social app events written to the event log.

#include "platform/services/social.h"

namespace engine {

class EventLog;

/// Writes sdk "social" lines ("activate_app", then each app event). Like the real SDK it
/// refuses (throws) activation and events before initialisation, so a wrong order shows up.
class DesktopSocial : public Social {
  public:
    /// `events` must outlive this object.
    explicit DesktopSocial(EventLog& events) : events_(events) {}
    bool isInitialised() const override { return initialised_; }
    /// Ready at once; `done` runs before initialise returns.
    void initialise(std::function<void()> done) override;
    void activate() override;
    void logAppEvent(const std::string& name, const std::vector<EventParam>& params,
                     std::optional<double> valueToSum = std::nullopt) override;

  private:
    EventLog& events_;
    bool initialised_ = false;
};

}  // namespace engine
