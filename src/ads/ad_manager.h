#pragma once
// Banner, interstitials and rewarded videos: consent, loading, frequency rules and rewards.

#include <functional>
#include <memory>
#include <string>

#include "ads/ad_config_fetch_listener.h"
#include "platform/scene/component.h"
#include "platform/services/ads.h"

namespace tumbrix {

/// Drives the ad SDK and grants the reward of every completed video by its code.
class AdManager : public engine::Component {
  public:
    // Reward codes passed to showRewarded.
    static constexpr int REWARD_TYPE_RETRY = 1;
    static constexpr int REWARD_TYPE_DOUBLEREWARD = 2;
    static constexpr int REWARD_TYPE_SHIELD_RETRY = 4;
    static constexpr int REWARD_TYPE_SPEAR_RETRY = 5;
    static constexpr int REWARD_TYPE_TWINSPEAR_RETRY = 6;
    static constexpr int REWARD_TYPE_TWINKNIVE_RETRY = 7;
    static constexpr int REWARD_TYPE_MUSTA_RETRY = 8;
    static constexpr int REWARD_TYPE_PROTECTOR_RETRY = 9;
    static constexpr int REWARD_TYPE_PROTECTOR2_RETRY = 101;
    static constexpr int REWARD_TYPE_SHIELD_NEXT_LEVEL = 10;
    static constexpr int REWARD_TYPE_SPEAR_NEXT_LEVEL = 11;
    static constexpr int REWARD_TYPE_TWINSPEAR_NEXT_LEVEL = 12;
    static constexpr int REWARD_TYPE_TWINKNIVE_NEXT_LEVEL = 13;
    static constexpr int REWARD_TYPE_MUSTA_NEXT_LEVEL = 14;
    static constexpr int REWARD_TYPE_PROTECTOR_NEXT_LEVEL = 15;
    static constexpr int REWARD_TYPE_PROTECTOR2_NEXT_LEVEL = 16;
    static constexpr int REWARD_TYPE_FUEL = 17;
    static constexpr int REWARD_TYPE_SPINNER = 18;
    static constexpr int REWARD_TYPE_INGAMEBONUS = 19;
    static constexpr int REWARD_LEVEL_END_MUSTA = 20;
    static constexpr int REWARD_LEVEL_END_TWINSP = 21;
    static constexpr int REWARD_LEVEL_END_PROTECTOR = 22;
    static constexpr int REWARD_LEVEL_END_PROTECTOR2 = 23;
    static constexpr int REWARD_MAIN_GAS = 24;
    static constexpr int REWARD_LEVEL_END_GAS = 25;
    static constexpr int REWARD_IN_GAME_GAS = 26;
    static constexpr int REWARD_CASTLE_MUSTA = 27;
    static constexpr int REWARD_TYPE_INGAMEBOOSTER = 28;
    static constexpr int REWARD_TYPE_REVIVE = 29;
    static constexpr int REWARD_TYPE_LEVELENDGIFTPACK = 30;
    static constexpr int REWARD_TYPE_INGAME_GOLDBUTTON = 31;
    static constexpr int REWARD_TYPE_SKINEARN = 32;
    static constexpr int REWARD_TYPE_SKINGOLDEARN = 33;

    /// Consecutive failed rewarded-video loads.
    int rewardedTry = 0;
    /// Gold the spin wheel pays after its video.
    int spinReward = 0;
    /// That wheel was the menu's spinner panel: its video pays and the player stays where
    /// the panel was opened.
    bool spinFromMainSpinner = false;
    /// Reward code of the last rewarded-video request.
    int currentRequest = 0;
    /// 0 no banner answer yet, 1 loaded, 2 failed.
    int bannerReady = 0;
    /// 0 no interstitial answer yet, 1 loaded, 2 the last load failed.
    int interstitialReady = 0;
    /// Consecutive failed interstitial loads.
    int interTry = 0;

    /// Lets remote reads see the ad network's own values; wires the fetch listener.
    void awake() override;
    /// The app quits: the SDK shuts down.
    void onDestroy() override;

    // Consent and start-up.
    /// Checks consent, then starts the SDK.
    void init();
    /// The SDK tells whether and which consent is required.
    void privacyConsentRequired(const std::string& consentType);
    /// The other consent entry point.
    void isGDPRApplicable(bool isApplicable);
    /// Configures and starts the SDK and starts loading.
    void initAds(bool applicable);
    /// The SDK finished starting.
    void OnSDKDidInitialize(bool success, const std::string& error);
    /// Waits `time` seconds of game time, then runs `call`.
    engine::Routine WaitAndDo(float time, std::function<void()> call);
    /// First loads: banner, interstitial, rewarded video.
    void startAds();

    // Banner.
    /// Loads a bottom banner without showing it.
    void RequestBanner();
    /// Loads a bottom banner that shows itself.
    void RequestBannerWithAutoShow();
    /// Shows the banner.
    void showBanner();
    /// Hides the banner.
    void hideBanner();

    // Interstitials.
    /// Loads an interstitial.
    void requestInterstitialCore();
    /// Loads an interstitial.
    void requestInterstitial();
    /// Loads an interstitial unless one is ready.
    void requestInterstitialWithCheck();
    /// Shows a ready interstitial, without frequency rules.
    void showInterstitial();
    /// Shows an interstitial if the frequency rules allow.
    void showInterstitialWithCheck();
    /// The same, after 0.7 seconds of real time.
    void showInterstitialWithCheckWithDelay();
    /// Whether an interstitial is ready to show.
    bool isInterstitialReady();

    // Rewarded videos.
    /// Shows a rewarded video for a reward code, or starts loading one.
    void showRewarded(int reward);
    /// Loads a rewarded video.
    void requestRewardedCore();
    /// Whether a rewarded video is ready to show.
    bool isRewardedReady();

    // Counters of this run.
    /// Interstitials shown in this run.
    int getIntComp();
    /// Rewarded videos completed in this run.
    int getRewardedComp();
    /// Counts one shown interstitial.
    void increaseInterstitial();
    /// Counts one completed rewarded video.
    void increaseRewardedComp();
    /// Clears both counters.
    void resetPermanent();
    /// Logs the revenue of one ad impression.
    void revenueEvent(const engine::AdInfo& ad, const std::string& format);

    // SDK callbacks.
    /// A banner loaded.
    void OnBannerReady();
    /// A banner load failed.
    void OnBannerFail();
    /// An interstitial loaded.
    void OnInterstitialReady();
    /// An interstitial load failed.
    void OnInterstitialFail();
    /// An interstitial is showing: play pauses until it is closed.
    void OnInterstitialShow();
    /// An interstitial was clicked: the game has nothing to do for it.
    void OnInterstitialClick();
    /// An interstitial was closed.
    void OnInterstitialDismiss();
    /// A rewarded video loaded.
    void OnVideoReady();
    /// A rewarded video load failed.
    void OnVideoFail();
    /// A rewarded video is showing: play pauses; the grant waits for its completion.
    void OnVideoShow();
    /// A rewarded video was clicked: nothing to do.
    void OnVideoClick();
    /// A rewarded video was closed.
    void OnVideoDismiss();
    /// A rewarded video was watched to the end: grants by the requested code.
    void OnVideoComplete();
    /// A banner impression was paid.
    void OnBannerImpression(const engine::AdInfo& ad);
    /// An interstitial impression was paid.
    void OnInterstitialImpression(const engine::AdInfo& ad);
    /// A rewarded-video impression was paid.
    void OnVideoImpression(const engine::AdInfo& ad);

  private:
    engine::Ads* ads() const;
    /// Registers the SDK callbacks in the order the SDK is told them.
    void registerCallbacks();
    /// Grants what the completed video's code stands for.
    void grantReward(int code);
    /// A full-screen ad takes the screen: play and the time bonus stand still under it, as
    /// a phone pauses the game.
    void pauseUnderAd(bool paused);
    /// Logs an analytics event; a failure is only logged.
    void logEvent(const std::string& name);
    engine::Routine showInterstitialAfterRealDelay();
    /// Asks the SDK which consent regime applies; privacyConsentRequired gets the answer.
    void askConsentType();

    /// False once the manager is gone: late SDK answers are dropped.
    std::shared_ptr<bool> alive_ = std::make_shared<bool>(true);

    AdConfigFetchListener fetchListener_;
};

}  // namespace tumbrix
