#pragma once
// The after-level sequence: level-end gold, interstitials, rate-us, rank and the next level.

#include <functional>

#include "platform/routine/routine.h"
#include "platform/scene/component.h"

namespace tumbrix {

/// Decides what follows a finished level and then goes on to the next one.
class GiftManager : public engine::Component {
  public:
    /// Hidden at start and whenever the flow moves on.
    engine::ObjRef giftPanel;
    /// Hidden at start and whenever the flow moves on.
    engine::ObjRef afterGiftPanel;
    /// Finished-level flows since the booster and upgrade screen was last shown.
    int count = 0;
    /// Interstitials shown in a row by this flow.
    int showInterstitialCount = 0;
    /// The rate-us popup is due.
    bool rateUsShouldBeShown = false;
    /// A booster was earned (read and cleared by the booster-earned check).
    bool boosterEarned = false;

    /// Hides the gift panels.
    void awake() override;
    /// Pays the level-end gold and opens the gift panel.
    void showGiftWithGold();
    /// The same; `activateOnFail` is shown again when the device is offline.
    void showGiftWithGold(engine::ObjRef activateOnFail);
    /// Hides `button`, bursts the coins and pays a second later.
    void showGiftWithGoldDelay(engine::ObjRef button);
    /// Runs the after-level decision once the device is online.
    void showGiftPanel();
    /// The after-level decision: rank mark, building popup, interstitial, rate-us, or the
    /// booster and upgrade screen every second level.
    void showGiftPanelProcess();
    /// Goes on to the next level after a next-level reward video.
    void showAfterGiftPanel(int rewardCode);
    /// Waits `time` seconds of game time, then runs `call`.
    engine::Routine WaitAndDo(float time, std::function<void()> call);

  private:
    /// The level-end gold, once per level end: an offer that comes back after a failed
    /// connectivity check must not pay it again.
    void payLevelEndGold();
    /// The level whose end has been paid; 0 once the level-end sequence has moved on.
    int paidLevelEnd_ = 0;

    void hidePanels();
    void goToNextLevel();
    /// Seconds since the last full-screen ad; a day when none was recorded.
    double secondsSinceInterstitial() const;
};

}  // namespace tumbrix
