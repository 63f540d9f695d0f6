#pragma once
// Attribution events, the count events and the play-time timer.

#include <string>

#include "platform/scene/component.h"

namespace engine {
class Attribution;
}

namespace tumbrix {

/// Sends the attribution and analytics events of the player's progress.
class EventController : public engine::Component {
  public:
    /// A level advance (and the milestone levels once).
    void trackLevel(int level);
    /// The tutorial was completed.
    void trackTutorialCompleted();
    /// Every egg was collected.
    void trackAllEggsCollected();
    /// An interstitial was shown.
    void trackInterstitialCompleted();
    /// A rewarded video was completed.
    void trackRewardedCompleted();
    /// Sends an attribution event once per install.
    void eventCall(const std::string& eventToken);
    /// Sends an attribution event every time.
    void eventCallNoUnique(const std::string& eventToken);
    /// Logs the launch count.
    void appStartEvent();
    /// Logs the completed rewarded videos of this run.
    void rewardedCountEvent();
    /// Logs the interstitials of this run.
    void interstitialCountEvent();
    /// The play-time timer.
    engine::Routine timerProcess();
    /// Starts the play-time timer.
    void timer();

  private:
    engine::Attribution& attribution() const;
    /// Logs an analytics event; a failure is only logged.
    void logAnalytics(const std::string& name);
};

}  // namespace tumbrix
