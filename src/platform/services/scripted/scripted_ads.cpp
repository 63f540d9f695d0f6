/*
 * Stands in for an ad SDK by logging operation names and holding state until a test fires the
 * outcome. Operations pass through record, which may throw before anything changes; consent and
 * start also park their callbacks, which answerConsent and finishStart later run. The fire methods
 * update the loaded or ready flags first and then call the listener, so a listener that queries
 * the object sees the new state.
 */
#include "platform/services/scripted/scripted_ads.h"

#include <algorithm>

namespace engine {

// The failure check comes first, so an operation told to throw is not logged, and its caller
// changes no state because each calls record before anything else.
void ScriptedAds::record(const char* operation) {
    failure_.check();
    calls_.emplace_back(operation);
}

int ScriptedAds::count(const std::string& operation) const {
    return static_cast<int>(std::count(calls_.begin(), calls_.end(), operation));
}

void ScriptedAds::checkPrivacyConsent(ConsentAnswer answer) {
    record("checkPrivacyConsent");
    // An empty callback is replaced by a no-op, since consentPending() tells a waiting check by
    // whether a callback is stored.
    consentAnswer_ = answer ? std::move(answer) : [](const std::string&) {};
}

void ScriptedAds::start(const AdConfig& config, Initialized initialized) {
    record("start");
    config_ = config;
    // As with consent, the no-op keeps startPending() true when the caller passes no callback.
    initialized_ = initialized ? std::move(initialized) : [](bool, const std::string&) {};
}

void ScriptedAds::loadBanner(BannerPosition position, bool autoShow) {
    record("loadBanner");
    bannerPosition_ = position;
    bannerAutoShow_ = autoShow;
    // Without autoShow the wish to show is left alone, so a showBanner() made before this load
    // still counts once the banner is ready.
    if (autoShow) bannerWanted_ = true;
}

void ScriptedAds::showBanner() {
    record("showBanner");
    bannerWanted_ = true;
}

void ScriptedAds::hideBanner() {
    record("hideBanner");
    bannerWanted_ = false;
}

void ScriptedAds::loadInterstitial() {
    record("loadInterstitial");
}

void ScriptedAds::showInterstitial() {
    record("showInterstitial");
    // Showing uses up the ready ad, whether or not one was ready; the show and dismiss listeners
    // wait for their own fire calls.
    interstitialReady_ = false;
}

void ScriptedAds::loadRewarded() {
    record("loadRewarded");
}

void ScriptedAds::showRewarded() {
    record("showRewarded");
    rewardedReady_ = false;
}

int64_t ScriptedAds::remoteLongValue(const std::string& key, int64_t fallback) const {
    // Values set by the test stay hidden until started_ is true. This read is neither logged nor
    // subject to the scripted failure.
    if (!started_) return fallback;
    auto it = remote_.find(key);
    return it == remote_.end() ? fallback : it->second;
}

void ScriptedAds::shutdown() {
    record("shutdown");
    started_ = false;
}

void ScriptedAds::answerConsent(const std::string& consentType) {
    // The callback is moved out and the member cleared before the call, so the callback can begin
    // another check without its new callback being wiped afterwards.
    auto answer = std::move(consentAnswer_);
    consentAnswer_ = nullptr;
    call(answer, consentType);
}

void ScriptedAds::finishStart(bool success, const std::string& error) {
    auto initialized = std::move(initialized_);
    initialized_ = nullptr;
    // Set before the callback runs, so started() already gives the outcome inside it. A failed
    // start also clears an earlier started state.
    started_ = success;
    call(initialized, success, error);
}

void ScriptedAds::fireBannerReady() {
    bannerLoaded_ = true;
    call(listeners().onBannerReady);
}

void ScriptedAds::fireBannerFail(const std::string& error) {
    // Only the loaded flag drops; the wish to show stays, so a later fireBannerReady() makes the
    // banner visible again without another showBanner().
    bannerLoaded_ = false;
    call(listeners().onBannerFail, error);
}

void ScriptedAds::fireBannerImpression(const AdInfo& ad) {
    call(listeners().onBannerImpression, ad);
}

void ScriptedAds::fireInterstitialReady() {
    interstitialReady_ = true;
    call(listeners().onInterstitialReady);
}

void ScriptedAds::fireInterstitialFail(const std::string& error) {
    interstitialReady_ = false;
    call(listeners().onInterstitialFail, error);
}

void ScriptedAds::fireInterstitialShow() {
    call(listeners().onInterstitialShow);
}
void ScriptedAds::fireInterstitialClick() {
    call(listeners().onInterstitialClick);
}
void ScriptedAds::fireInterstitialDismiss() {
    call(listeners().onInterstitialDismiss);
}

void ScriptedAds::fireInterstitialImpression(const AdInfo& ad) {
    call(listeners().onInterstitialImpression, ad);
}

void ScriptedAds::fireVideoReady() {
    rewardedReady_ = true;
    call(listeners().onVideoReady);
}

void ScriptedAds::fireVideoFail(const std::string& error) {
    rewardedReady_ = false;
    call(listeners().onVideoFail, error);
}

void ScriptedAds::fireVideoShow() {
    call(listeners().onVideoShow);
}
void ScriptedAds::fireVideoClick() {
    call(listeners().onVideoClick);
}
void ScriptedAds::fireVideoDismiss() {
    call(listeners().onVideoDismiss);
}
void ScriptedAds::fireVideoComplete() {
    call(listeners().onVideoComplete);
}
void ScriptedAds::fireVideoImpression(const AdInfo& ad) {
    call(listeners().onVideoImpression, ad);
}
void ScriptedAds::fireRemoteFetchComplete() {
    call(listeners().onRemoteFetchComplete);
}

void ScriptedAds::fireRemoteFetchFail(const std::string& message) {
    call(listeners().onRemoteFetchFail, message);
}

}  // namespace engine
