#pragma once
// A simulated ad network for the desktop: loads answer after a latency with a fill rate,
// full-screen ads are an overlay with a countdown, the banner is a strip.

#include <cstdint>
#include <map>
#include <random>
#include <string>
#include <vector>

#include "platform/base/math.h"
#include "platform/input/input.h"
#include "platform/services/ads.h"

namespace engine {

/// Reference-screen geometry (1080 × 1920, top-left origin) shared by the drawing of the ad
/// layer and its hit tests.
struct AdLayerLayout {
    static constexpr float kBannerHeight = 150;
    static constexpr float kCloseSize = 150;
    static constexpr float kCloseMargin = 40;
    /// True when a reference point (bottom-left origin) lies on the close control.
    static bool onClose(Vec2 reference, float refW, float refH);
    /// Centre of the close control (bottom-left origin).
    static Vec2 closeCentre(float refW, float refH);
};

/// How the simulated network behaves.
struct AdSimSettings {
    /// Chance that a load fills (0 never, 1 always).
    double fillRate = 1.0;
    /// Seconds from a request (consent check, start, load, remote fetch) to its answer.
    double latency = 1.0;
    /// What the consent check answers ("GDPR", "CCPA" ask the player; anything else does not).
    std::string consentType = "NONE";
    bool startSucceeds = true;
    /// Countdown before an interstitial can be closed.
    double interstitialSeconds = 5;
    /// Length of a rewarded video; closing it earlier forfeits the reward.
    double rewardedSeconds = 15;
    /// Closes the overlay by itself when its countdown ends (headless and autoplay runs).
    bool autoClose = false;
    std::string networkName = "simnet";
    double bannerRevenue = 0.0004;
    double interstitialRevenue = 0.006;
    double rewardedRevenue = 0.015;
    /// The SDK's remote values, answered once started and fetched.
    std::map<std::string, int64_t> remoteValues;
    bool remoteFetchFails = false;
    /// Seed of the fill draws.
    uint32_t seed = 1;
};

/// Every callback is queued with the time it is due and delivered by update(now), in time
/// order; a callback queued while update runs waits for the next update, so reload loops
/// cannot spin inside one frame. Time is whatever update() is given (real seconds).
/// On screen, a full-screen ad lies over the whole game: as the scene's input overlay it takes
/// every press while it shows; a release on its close control closes it, elsewhere it counts
/// as a click on the ad.
class DesktopAds : public Ads, public InputOverlay {
  public:
    explicit DesktopAds(AdSimSettings settings = {});

    void checkPrivacyConsent(ConsentAnswer answer) override;
    void start(const AdConfig& config, Initialized initialized) override;
    bool started() const override { return start_ == Start::On; }

    void loadBanner(BannerPosition position, bool autoShow) override;
    void showBanner() override;
    void hideBanner() override;

    void loadInterstitial() override;
    bool isInterstitialReady() const override { return interstitial_ == Load::Ready; }
    void showInterstitial() override;

    void loadRewarded() override;
    bool isRewardedReady() const override { return rewarded_ == Load::Ready; }
    void showRewarded() override;

    int64_t remoteLongValue(const std::string& key, int64_t fallback) const override;
    void shutdown() override;
    void update(double now) override;

    /// The behaviour; changes apply to later requests.
    AdSimSettings& settings() { return settings_; }
    /// The configuration start() was given.
    const AdConfig& config() const { return config_; }

    // What the drawer shows.
    /// The banner strip is on screen.
    bool bannerVisible() const { return bannerVisible_; }
    BannerPosition bannerPosition() const { return bannerPosition_; }
    /// A full-screen ad is on screen.
    bool overlayVisible() const { return overlayOpen_; }
    /// Interstitial or Rewarded (meaningful while visible).
    AdFormat overlayKind() const { return overlayKind_; }
    /// Seconds until the countdown ends (0 when it has).
    double overlaySecondsLeft() const;
    /// An interstitial can be closed once its countdown ends; a video at any time.
    bool overlayCanClose() const;
    /// The player closes (or skips) the overlay; false when it cannot be closed yet.
    bool closeOverlay();
    /// The player taps the ad.
    void clickOverlay();

    // The input overlay, on the 1080 × 1920 reference screen.
    bool covers(Vec2) const override { return overlayOpen_; }
    void pointer(Vec2 p, bool up) override;

    /// Time of the last update.
    double now() const { return now_; }
    /// Callbacks queued and not yet delivered.
    size_t pendingCallbacks() const { return queue_.size(); }

  private:
    enum class Load { None, Loading, Ready };
    enum class Start { Off, Starting, On, Failed };
    struct Timed {
        double at;
        uint64_t seq;
        uint64_t epoch;
        std::function<void()> run;
    };

    void after(double delay, std::function<void()> run);
    Load& state(AdFormat format);
    void beginLoad(AdFormat format);
    void answerLoad(AdFormat format);
    bool fills();
    void revealBanner();
    void openOverlay(AdFormat kind);
    void closeNow();
    AdInfo info(AdFormat format) const;

    AdSimSettings settings_;
    AdConfig config_;
    std::mt19937 rng_;
    double now_ = 0;
    uint64_t seq_ = 0;
    uint64_t epoch_ = 0;
    std::vector<Timed> queue_;

    Start start_ = Start::Off;
    double readyAt_ = 0;
    bool remoteFetched_ = false;

    Load banner_ = Load::None;
    Load interstitial_ = Load::None;
    Load rewarded_ = Load::None;
    BannerPosition bannerPosition_ = BannerPosition::Bottom;
    bool bannerWanted_ = false;
    bool bannerVisible_ = false;

    bool overlayOpen_ = false;
    AdFormat overlayKind_ = AdFormat::Interstitial;
    uint64_t overlayId_ = 0;
    double overlayEnds_ = 0;
};

}  // namespace engine
