#pragma once
// Ads for tests: records every call; callbacks fire only when the test fires them.

#include <map>
#include <optional>
#include <string>
#include <vector>

#include "platform/services/ads.h"
#include "platform/services/scripted/scripted_failure.h"

namespace engine {

/// Operations only record (and consume a ready ad on show); nothing answers by itself. The
/// fire… calls run the matching listener at once, on the test's (main) thread, and keep the
/// ready flags in step (ready sets them, fail clears them).
class ScriptedAds : public Ads {
  public:
    void checkPrivacyConsent(ConsentAnswer answer) override;
    void start(const AdConfig& config, Initialized initialized) override;
    bool started() const override { return started_; }

    void loadBanner(BannerPosition position, bool autoShow) override;
    void showBanner() override;
    void hideBanner() override;

    void loadInterstitial() override;
    bool isInterstitialReady() const override { return interstitialReady_; }
    void showInterstitial() override;

    void loadRewarded() override;
    bool isRewardedReady() const override { return rewardedReady_; }
    void showRewarded() override;

    int64_t remoteLongValue(const std::string& key, int64_t fallback) const override;
    void shutdown() override;
    /// Nothing is queued: does nothing.
    void update(double) override {}

    // What the game did.
    /// Operation names in call order ("start", "loadBanner", "showInterstitial", …).
    const std::vector<std::string>& calls() const { return calls_; }
    int count(const std::string& operation) const;
    void clearCalls() { calls_.clear(); }
    /// The configuration of the last start().
    const std::optional<AdConfig>& config() const { return config_; }
    BannerPosition bannerPosition() const { return bannerPosition_; }
    bool bannerAutoShow() const { return bannerAutoShow_; }
    /// Loaded and asked to show (by autoShow or showBanner) and not hidden since.
    bool bannerVisible() const { return bannerLoaded_ && bannerWanted_; }
    bool consentPending() const { return static_cast<bool>(consentAnswer_); }
    bool startPending() const { return static_cast<bool>(initialized_); }

    // State the test sets directly.
    void setStarted(bool v) { started_ = v; }
    void setInterstitialReady(bool v) { interstitialReady_ = v; }
    void setRewardedReady(bool v) { rewardedReady_ = v; }
    void setRemoteValue(const std::string& key, int64_t value) { remote_[key] = value; }
    void clearRemoteValues() { remote_.clear(); }

    // Callbacks, fired when the test says.
    /// Answers the pending consent check.
    void answerConsent(const std::string& consentType);
    /// Completes the pending start; success marks the SDK started.
    void finishStart(bool success, const std::string& error = "");
    void fireBannerReady();
    void fireBannerFail(const std::string& error = "no fill");
    void fireBannerImpression(const AdInfo& ad = {"scripted", 0.001, AdFormat::Banner});
    void fireInterstitialReady();
    void fireInterstitialFail(const std::string& error = "no fill");
    void fireInterstitialShow();
    void fireInterstitialClick();
    void fireInterstitialDismiss();
    void fireInterstitialImpression(const AdInfo& ad = {"scripted", 0.01, AdFormat::Interstitial});
    void fireVideoReady();
    void fireVideoFail(const std::string& error = "no fill");
    void fireVideoShow();
    void fireVideoClick();
    void fireVideoDismiss();
    void fireVideoComplete();
    void fireVideoImpression(const AdInfo& ad = {"scripted", 0.02, AdFormat::Rewarded});
    void fireRemoteFetchComplete();
    void fireRemoteFetchFail(const std::string& message = "fetch failed");

    /// Makes later operations throw.
    ScriptedFailure& failure() { return failure_; }

  private:
    void record(const char* operation);

    std::vector<std::string> calls_;
    std::optional<AdConfig> config_;
    ConsentAnswer consentAnswer_;
    Initialized initialized_;
    bool started_ = false;
    bool interstitialReady_ = false;
    bool rewardedReady_ = false;
    bool bannerLoaded_ = false;
    bool bannerWanted_ = false;
    bool bannerAutoShow_ = false;
    BannerPosition bannerPosition_ = BannerPosition::Bottom;
    std::map<std::string, int64_t> remote_;
    ScriptedFailure failure_;
};

}  // namespace engine
