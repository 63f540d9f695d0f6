#pragma once
// The ad-mediation SDK as the game uses it: consent, start, banner, interstitial, rewarded
// video, and the SDK's own remote values.

#include <cstdint>
#include <exception>
#include <functional>
#include <optional>
#include <string>

namespace engine {

/// The account ids of one platform.
struct AdIds {
    std::string appId;
    std::string bannerZoneId;
    std::string interstitialZoneId;
    std::string rewardedZoneId;
};

/// What start() is given.
struct AdConfig {
    AdIds android;
    AdIds ios;
    /// "1" or "0" when the player answered a consent question; unset when none was asked.
    std::optional<std::string> userConsent;
};

enum class AdFormat { Banner, Interstitial, Rewarded };
enum class BannerPosition { Bottom, Top };

/// The ad behind an impression.
struct AdInfo {
    /// Network that served it.
    std::string networkName;
    /// What the impression earned, in US dollars.
    double revenue = 0;
    AdFormat format = AdFormat::Banner;
};

/// The SDK's callbacks, set by the game. They run on the main thread only: from update()
/// (desktop) or from the test's fire calls (scripted).
struct AdListeners {
    std::function<void()> onBannerReady;
    std::function<void(const std::string& error)> onBannerFail;
    std::function<void(const AdInfo&)> onBannerImpression;

    std::function<void()> onInterstitialReady;
    std::function<void(const std::string& error)> onInterstitialFail;
    std::function<void()> onInterstitialShow;
    std::function<void()> onInterstitialClick;
    std::function<void()> onInterstitialDismiss;
    std::function<void(const AdInfo&)> onInterstitialImpression;

    std::function<void()> onVideoReady;
    std::function<void(const std::string& error)> onVideoFail;
    std::function<void()> onVideoShow;
    std::function<void()> onVideoClick;
    std::function<void()> onVideoDismiss;
    std::function<void()> onVideoComplete;
    std::function<void(const AdInfo&)> onVideoImpression;

    /// The SDK's remote values were fetched (they answer remoteLongValue from then on).
    std::function<void()> onRemoteFetchComplete;
    std::function<void(const std::string& message)> onRemoteFetchFail;
};

/// Implementations may throw engine::Error from the operations; a listener that throws is
/// logged and the rest of the frame's callbacks still run.
class Ads {
  public:
    using ConsentAnswer = std::function<void(const std::string& consentType)>;
    using Initialized = std::function<void(bool success, const std::string& error)>;

    virtual ~Ads() = default;

    /// The callbacks; set them before start().
    AdListeners& listeners() { return listeners_; }

    /// Asks which privacy regime applies; `answer` later gets "GDPR", "CCPA" or another text
    /// when none applies.
    virtual void checkPrivacyConsent(ConsentAnswer answer) = 0;
    /// Starts the SDK; `initialized` reports how it went. Loads may be asked for at once.
    virtual void start(const AdConfig& config, Initialized initialized) = 0;
    /// True once start succeeded (until shutdown).
    virtual bool started() const = 0;

    /// Loads a banner; with `autoShow` it shows itself once loaded.
    virtual void loadBanner(BannerPosition position, bool autoShow) = 0;
    virtual void showBanner() = 0;
    virtual void hideBanner() = 0;

    virtual void loadInterstitial() = 0;
    virtual bool isInterstitialReady() const = 0;
    /// Shows the loaded interstitial; does nothing when none is ready.
    virtual void showInterstitial() = 0;

    virtual void loadRewarded() = 0;
    virtual bool isRewardedReady() const = 0;
    /// Shows the loaded rewarded video; does nothing when none is ready.
    virtual void showRewarded() = 0;

    /// The SDK's remote value for `key`, or `fallback` when not started or it holds none.
    virtual int64_t remoteLongValue(const std::string& key, int64_t fallback) const = 0;
    /// Stops the SDK (the app quits).
    virtual void shutdown() = 0;

    /// Delivers the callbacks that are due; the app calls it once a frame with real seconds.
    virtual void update(double now) = 0;

  protected:
    /// Runs a listener if it is set, logging what it throws.
    template <class F, class... A>
    void call(const F& listener, const A&... args) {
        if (!listener) return;
        try {
            listener(args...);
        } catch (const std::exception& e) {
            listenerFailed(e.what());
        }
    }

  private:
    static void listenerFailed(const char* what);

    AdListeners listeners_;
};

}  // namespace engine
