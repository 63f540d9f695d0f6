/*
 * Simulates an ad network as a set of small state machines driven by one queue of timed closures.
 * Requests change state at once and queue their answers through after(); update() moves the clock
 * and runs what is due, which may change state again or queue more. Each ad format has its own
 * load state, and showing a full-screen ad uses up the loaded one. Both full-screen formats share
 * a single overlay, so one must close before another opens. Nothing here locks, so requests and
 * update() belong on one thread.
 */
#include "platform/services/desktop/desktop_ads.h"

#include <algorithm>

#include "platform/base/log.h"

namespace engine {

DesktopAds::DesktopAds(AdSimSettings settings)
    : settings_(std::move(settings)), rng_(settings_.seed) {}

void DesktopAds::after(double delay, std::function<void()> run) {
    // The due time counts from the last update(), not from the moment of the call. The sequence
    // number breaks ties, and the epoch ties the entry to the current run of the SDK.
    queue_.push_back({now_ + std::max(0.0, delay), seq_++, epoch_, std::move(run)});
}

void DesktopAds::update(double now) {
    now_ = std::max(now_, now);
    // Only what is due now and was queued before this call runs; the rest waits.
    std::vector<Timed> due;
    // Due entries leave the queue before any of them runs, because a callback may push to queue_
    // and invalidate iterators into it.
    auto split = std::stable_partition(queue_.begin(), queue_.end(),
                                       [&](const Timed& t) { return t.at > now_; });
    std::move(split, queue_.end(), std::back_inserter(due));
    queue_.erase(split, queue_.end());
    std::sort(due.begin(), due.end(), [](const Timed& a, const Timed& b) {
        return a.at != b.at ? a.at < b.at : a.seq < b.seq;
    });
    // The epoch is compared just before each run, so a callback that calls shutdown() also stops
    // the later entries of this batch.
    for (Timed& t : due)
        if (t.epoch == epoch_) t.run();
}

void DesktopAds::checkPrivacyConsent(ConsentAnswer answer) {
    after(settings_.latency,
          [this, answer = std::move(answer)] { call(answer, settings_.consentType); });
}

void DesktopAds::start(const AdConfig& config, Initialized initialized) {
    // Off and Failed pass, so a failed start can be tried again.
    if (start_ == Start::Starting || start_ == Start::On) {
        log("ads: start asked again, ignored");
        return;
    }
    config_ = config;
    start_ = Start::Starting;
    readyAt_ = now_ + settings_.latency;
    log("ads: starting simulated network, app " + config.android.appId + ", consent " +
        config.userConsent.value_or("unset"));
    after(settings_.latency, [this, initialized = std::move(initialized)] {
        if (!settings_.startSucceeds) {
            start_ = Start::Failed;
            call(initialized, false, std::string("simulated start failure"));
            return;
        }
        start_ = Start::On;
        call(initialized, true, std::string());
        // The fetch counts its latency from the update that completed the start: with latency 1
        // and that update at 1.25, it is due at 2.25.
        after(settings_.latency, [this] {
            if (settings_.remoteFetchFails) {
                call(listeners().onRemoteFetchFail, std::string("simulated fetch failure"));
                return;
            }
            remoteFetched_ = true;
            call(listeners().onRemoteFetchComplete);
        });
    });
}

DesktopAds::Load& DesktopAds::state(AdFormat format) {
    switch (format) {
        case AdFormat::Banner:
            return banner_;
        case AdFormat::Interstitial:
            return interstitial_;
        case AdFormat::Rewarded:
            break;
    }
    return rewarded_;
}

bool DesktopAds::fills() {
    // Rates at either end return without drawing, so they leave the seeded sequence where it was.
    if (settings_.fillRate >= 1) return true;
    if (settings_.fillRate <= 0) return false;
    return std::uniform_real_distribution<double>(0, 1)(rng_) < settings_.fillRate;
}

AdInfo DesktopAds::info(AdFormat format) const {
    double revenue = format == AdFormat::Banner         ? settings_.bannerRevenue
                     : format == AdFormat::Interstitial ? settings_.interstitialRevenue
                                                        : settings_.rewardedRevenue;
    return AdInfo{settings_.networkName, revenue, format};
}

void DesktopAds::beginLoad(AdFormat format) {
    Load& s = state(format);
    // A repeated request while loading shares the first one's answer.
    if (s == Load::Loading) return;
    if (s == Load::Ready) {
        // Already loaded: the SDK answers ready again.
        after(0, [this, format] {
            // The ad may have been shown or reset since this was queued, and then ready would be
            // untrue.
            if (state(format) != Load::Ready) return;
            const AdListeners& l = listeners();
            call(format == AdFormat::Banner         ? l.onBannerReady
                 : format == AdFormat::Interstitial ? l.onInterstitialReady
                                                    : l.onVideoReady);
        });
        return;
    }
    s = Load::Loading;
    // A load asked for while the SDK starts is answered after the start.
    double wait = start_ == Start::Starting ? std::max(0.0, readyAt_ - now_) : 0.0;
    after(wait + settings_.latency, [this, format] { answerLoad(format); });
}

void DesktopAds::answerLoad(AdFormat format) {
    Load& s = state(format);
    if (s != Load::Loading) return;
    const AdListeners& l = listeners();
    bool ok = start_ == Start::On && fills();
    std::string error = start_ == Start::On ? "no fill" : "ad SDK is not started";
    // The state is settled before the listener runs, so a fail listener can ask for a new load
    // straight away.
    s = ok ? Load::Ready : Load::None;
    switch (format) {
        case AdFormat::Banner:
            if (!ok) {
                call(l.onBannerFail, error);
                return;
            }
            call(l.onBannerReady);
            // Read after the ready listener, so a hideBanner() made inside it is respected.
            if (bannerWanted_) revealBanner();
            return;
        case AdFormat::Interstitial:
            if (ok)
                call(l.onInterstitialReady);
            else
                call(l.onInterstitialFail, error);
            return;
        case AdFormat::Rewarded:
            if (ok)
                call(l.onVideoReady);
            else
                call(l.onVideoFail, error);
            return;
    }
}

void DesktopAds::loadBanner(BannerPosition position, bool autoShow) {
    bannerPosition_ = position;
    // Without autoShow an earlier wish to show the banner is kept, not cleared.
    if (autoShow) bannerWanted_ = true;
    beginLoad(AdFormat::Banner);
}

void DesktopAds::revealBanner() {
    // If the banner is not loaded yet, bannerWanted_ keeps the wish and answerLoad() reveals it
    // later.
    if (bannerVisible_ || banner_ != Load::Ready) return;
    bannerVisible_ = true;
    after(0, [this] {
        if (bannerVisible_) call(listeners().onBannerImpression, info(AdFormat::Banner));
    });
}

void DesktopAds::showBanner() {
    bannerWanted_ = true;
    revealBanner();
}

void DesktopAds::hideBanner() {
    // The load state is untouched, so a loaded banner can be shown again without a new load.
    bannerWanted_ = false;
    bannerVisible_ = false;
}

void DesktopAds::loadInterstitial() {
    beginLoad(AdFormat::Interstitial);
}

void DesktopAds::loadRewarded() {
    beginLoad(AdFormat::Rewarded);
}

void DesktopAds::showInterstitial() {
    if (overlayOpen_) {
        log("ads: an ad is already on screen");
        return;
    }
    if (interstitial_ != Load::Ready) {
        log("ads: no interstitial ready to show");
        return;
    }
    // Cleared on showing, so the next interstitial can load while this one is on screen.
    interstitial_ = Load::None;
    openOverlay(AdFormat::Interstitial);
}

void DesktopAds::showRewarded() {
    if (overlayOpen_) {
        log("ads: an ad is already on screen");
        return;
    }
    if (rewarded_ != Load::Ready) {
        log("ads: no rewarded video ready to show");
        return;
    }
    rewarded_ = Load::None;
    openOverlay(AdFormat::Rewarded);
}

void DesktopAds::openOverlay(AdFormat kind) {
    bool video = kind == AdFormat::Rewarded;
    double seconds =
        std::max(0.0, video ? settings_.rewardedSeconds : settings_.interstitialSeconds);
    overlayOpen_ = true;
    overlayKind_ = kind;
    overlayEnds_ = now_ + seconds;
    // Countdown closures outlive a skipped ad, so they carry its id. If video 1 opens at 0 with 15
    // seconds, is skipped at 3 and video 2 opens at 4, the closure due at 15 holds id 1, finds 2
    // and does nothing.
    uint64_t id = ++overlayId_;
    after(0, [this, video, kind] {
        const AdListeners& l = listeners();
        call(video ? l.onVideoShow : l.onInterstitialShow);
        call(video ? l.onVideoImpression : l.onInterstitialImpression, info(kind));
    });
    auto current = [this, id] { return overlayOpen_ && overlayId_ == id; };
    // Queued before the automatic close, which is due at the same time, so the lower sequence
    // number lets completion run while the overlay is still open.
    if (video)
        after(seconds, [this, current] {
            if (current()) call(listeners().onVideoComplete);
        });
    if (settings_.autoClose)
        after(seconds, [this, current] {
            if (current()) closeNow();
        });
}

void DesktopAds::closeNow() {
    // The kind is captured now because another ad may open before the dismiss callback is
    // delivered.
    bool video = overlayKind_ == AdFormat::Rewarded;
    overlayOpen_ = false;
    after(0, [this, video] {
        const AdListeners& l = listeners();
        call(video ? l.onVideoDismiss : l.onInterstitialDismiss);
    });
}

double DesktopAds::overlaySecondsLeft() const {
    return overlayOpen_ ? std::max(0.0, overlayEnds_ - now_) : 0.0;
}

bool DesktopAds::overlayCanClose() const {
    return overlayOpen_ && (overlayKind_ == AdFormat::Rewarded || now_ >= overlayEnds_);
}

bool DesktopAds::closeOverlay() {
    if (!overlayCanClose()) return false;
    closeNow();
    return true;
}

bool AdLayerLayout::onClose(Vec2 reference, float refW, float refH) {
    // Flips y to a top-left origin. On 1080 × 1920 the control spans x 890 to 1040 and flipped y
    // 40 to 190, edges included.
    float x = reference.x, y = refH - reference.y;
    float left = refW - kCloseMargin - kCloseSize;
    return x >= left && x <= left + kCloseSize && y >= kCloseMargin &&
           y <= kCloseMargin + kCloseSize;
}

Vec2 AdLayerLayout::closeCentre(float refW, float refH) {
    return {refW - kCloseMargin - kCloseSize / 2, refH - kCloseMargin - kCloseSize / 2};
}

void DesktopAds::pointer(Vec2 p, bool up) {
    if (!up || !overlayOpen_) return;
    const Screen screen;
    // A release on the control during an interstitial's countdown does nothing: closeOverlay()
    // refuses, and it is not counted as a click.
    if (AdLayerLayout::onClose(p, float(screen.width), float(screen.height)))
        closeOverlay();
    else
        clickOverlay();
}

void DesktopAds::clickOverlay() {
    if (!overlayOpen_) return;
    bool video = overlayKind_ == AdFormat::Rewarded;
    after(0, [this, video] {
        const AdListeners& l = listeners();
        call(video ? l.onVideoClick : l.onInterstitialClick);
    });
}

int64_t DesktopAds::remoteLongValue(const std::string& key, int64_t fallback) const {
    if (start_ != Start::On || !remoteFetched_) return fallback;
    auto it = settings_.remoteValues.find(key);
    return it == settings_.remoteValues.end() ? fallback : it->second;
}

void DesktopAds::shutdown() {
    // Clearing the queue drops waiting callbacks; the new epoch also cancels those a running
    // update() has already taken out. An open overlay ends without a dismiss callback.
    ++epoch_;
    queue_.clear();
    start_ = Start::Off;
    remoteFetched_ = false;
    banner_ = interstitial_ = rewarded_ = Load::None;
    bannerWanted_ = bannerVisible_ = false;
    overlayOpen_ = false;
    log("ads: shut down");
}

}  // namespace engine
