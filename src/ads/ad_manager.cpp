/*
 * Takes the game's ads from consent to payout. init settles consent, directly or through the SDK's
 * answer, and initAds then starts the SDK, registers the callbacks and requests the first loads.
 * After that the SDK's callbacks drive the work: they pause and resume play, retry failed loads
 * and fetch the next ad after a dismissal. A rewarded video's code waits in currentRequest between
 * showRewarded and OnVideoComplete, which hands it to grantReward. Interstitials and completed
 * videos stamp the same time in the player's record, and showInterstitialWithCheck measures its
 * frequency limit from it.
 */
#include "ads/ad_manager.h"

#include <chrono>
#include <exception>

#include "ads/ad_accounts.h"
#include "ads/event_controller.h"
#include "core/global_variables.h"
#include "core/perm_data.h"
#include "device/sound_manager.h"
#include "economy/booster_manager.h"
#include "economy/gift_manager.h"
#include "economy/gold_manager.h"
#include "economy/skin_manager.h"
#include "economy/spin_manager.h"
#include "economy/upgrade_manager.h"
#include "levels/building_manager.h"
#include "online/remote_data_manager.h"
#include "platform/base/error.h"
#include "platform/base/log.h"
#include "platform/scene/scene.h"
#include "platform/services/analytics.h"
#include "platform/store/store.h"
#include "ui/game_button_manager.h"

namespace tumbrix {

using engine::log;

namespace {

// Throws instead of handing out null, so callers use the result unchecked. The consent methods
// catch the error and log it.
GlobalVariables& hub() {
    if (!GlobalVariables::instance) throw engine::Error("no hub");
    return *GlobalVariables::instance;
}

// The values go in by position, so their order has to match that of AdIds: app, banner,
// interstitial, rewarded.
engine::AdIds ids(const accounts::AdAccount& a) {
    return {a.appId, a.bannerZoneId, a.interstitialZoneId, a.rewardedZoneId};
}

}  // namespace

// Looked up on each call and null when there is no ad SDK. Loading and showing then do nothing,
// while askConsentType and initAds throw.
engine::Ads* AdManager::ads() const {
    return scene().services().ads;
}

void AdManager::awake() {
    // Remote reads ask the ad network first; it answers with the fallback until it has started.
    if (auto* data = gameObject().getComponent<RemoteDataManager>()) {
        engine::Ref<AdManager> self(this);
        // The function is kept by another component, so it goes through the Ref and not through
        // this. With the manager or the SDK gone, the read returns the caller's fallback.
        data->adOverride = [self](const std::string& key, long long fallback) -> long long {
            AdManager* m = self.get();
            engine::Ads* sdk = m ? m->ads() : nullptr;
            return sdk ? sdk->remoteLongValue(key, fallback) : fallback;
        };
    }
    // registerCallbacks later fills other fields of this same listeners object one at a time.
    // Assigning a whole new object there would drop these two.
    if (engine::Ads* sdk = ads()) {
        sdk->listeners().onRemoteFetchComplete = [this] { fetchListener_.onFetchComplete(); };
        sdk->listeners().onRemoteFetchFail = [this](const std::string& message) {
            fetchListener_.onFetchFail(message);
        };
    }
}

// Two kinds of callback have to be cut off. The consent and start answers hold their own copy of
// the alive_ flag and test it, while the listeners capture a bare this and must be cleared. Both
// happen before shutdown, which could otherwise still reach the manager.
void AdManager::onDestroy() {
    *alive_ = false;
    // An ad may be on screen right now. Its dismissal will no longer be heard once the listeners
    // are cleared, so the pause has to end here.
    pauseUnderAd(false);
    engine::Ads* sdk = ads();
    if (!sdk) return;
    // Nothing may call back into a manager that is gone.
    sdk->listeners() = {};
    try {
        sdk->shutdown();
    } catch (const std::exception& e) {
        log(std::string("***AD shutdown Err: ") + e.what());
    }
}

// ---- consent and start-up ----

void AdManager::init() {
    log("*****AD INIT");
    try {
        // With an answer on record the question is skipped, and initAds(true) passes the stored
        // value on to the SDK.
        if (hub().permData->isConsentResponsed()) {
            log("*****AD gdpr already OK");
            initAds(true);
            return;
        }
        askConsentType();
    } catch (const std::exception& e) {
        log(e.what());
    }
}

void AdManager::askConsentType() {
    engine::Ads* sdk = ads();
    if (!sdk) throw engine::Error("ad SDK is not available");
    // The lambda owns a share of the flag, so the flag can still be read after the manager is
    // destroyed. It is tested before this is touched.
    std::shared_ptr<bool> alive = alive_;
    sdk->checkPrivacyConsent([this, alive](const std::string& consentType) {
        if (*alive) privacyConsentRequired(consentType);
    });
    log("*****setPrivacyConsentRequired checking..");
}

void AdManager::privacyConsentRequired(const std::string& consentType) {
    try {
        // A case-sensitive substring test: any text containing "GDPR" or "CCPA" asks the player,
        // while "gdpr" or an empty string counts as no consent needed.
        bool asks = consentType.find("CCPA") != std::string::npos ||
                    consentType.find("GDPR") != std::string::npos;
        if (asks) {
            log("*****AD isGDPRApplicable TRUE");
            // The SDK waits for the player's answer.
            hub().gameButtonManager->consentShow();
            return;
        }
        log("*****AD isGDPRApplicable FALSE");
        // Stored before initAds, which reads the record. 3 is the value for which initAds leaves
        // userConsent unset, even when it is called with applicable true.
        hub().permData->setConsent(3);
        initAds(false);
    } catch (const std::exception& e) {
        log(e.what());
    }
}

// A false answer does not settle the matter: the SDK is still asked about other regimes, and
// privacyConsentRequired decides on its reply.
void AdManager::isGDPRApplicable(bool isApplicable) {
    try {
        if (isApplicable) {
            log("*****AD isGDPRApplicable TRUE");
            hub().gameButtonManager->consentShow();
            return;
        }
        log("*****AD isGDPRApplicable FALSE, checking others");
        askConsentType();
    } catch (const std::exception& e) {
        log(e.what());
    }
}

void AdManager::initAds(bool applicable) {
    PermData& record = *hub().permData;
    log("***CONSENT :" + std::to_string(record.consent));
    engine::AdConfig config;
    config.android = ids(accounts::kAndroidAds);
    config.ios = ids(accounts::kIosAds);
    // A stored consent of 1 goes out as the text "1". When consent does not apply, or the stored
    // value is 3, the field keeps its default.
    if (applicable && record.consent != 3) config.userConsent = std::to_string(record.consent);

    engine::Ads* sdk = ads();
    if (!sdk) throw engine::Error("ad SDK is not available");
    std::shared_ptr<bool> alive = alive_;
    sdk->start(config, [this, alive](bool success, const std::string& error) {
        if (*alive) OnSDKDidInitialize(success, error);
    });
    // The handlers must be in place before startAds requests the first loads, or an early ready or
    // fail answer would find nobody listening.
    registerCallbacks();
    startAds();
}

// Relies on initAds having checked that the SDK exists. The lambdas capture this without the
// alive_ flag, so they may stay registered only until onDestroy clears them. The load error texts
// are dropped here.
void AdManager::registerCallbacks() {
    engine::AdListeners& l = ads()->listeners();
    l.onBannerReady = [this] { OnBannerReady(); };
    l.onBannerFail = [this](const std::string&) { OnBannerFail(); };
    l.onInterstitialReady = [this] { OnInterstitialReady(); };
    l.onInterstitialFail = [this](const std::string&) { OnInterstitialFail(); };
    l.onInterstitialShow = [this] { OnInterstitialShow(); };
    l.onInterstitialClick = [this] { OnInterstitialClick(); };
    l.onInterstitialDismiss = [this] { OnInterstitialDismiss(); };
    l.onVideoReady = [this] { OnVideoReady(); };
    l.onVideoFail = [this](const std::string&) { OnVideoFail(); };
    l.onVideoShow = [this] { OnVideoShow(); };
    l.onVideoClick = [this] { OnVideoClick(); };
    l.onVideoDismiss = [this] { OnVideoDismiss(); };
    l.onVideoComplete = [this] { OnVideoComplete(); };
    l.onBannerImpression = [this](const engine::AdInfo& ad) { OnBannerImpression(ad); };
    l.onInterstitialImpression = [this](const engine::AdInfo& ad) { OnInterstitialImpression(ad); };
    l.onVideoImpression = [this](const engine::AdInfo& ad) { OnVideoImpression(ad); };
}

void AdManager::OnSDKDidInitialize(bool success, const std::string& error) {
    log(std::string("***AD SDK initialized: ") + (success ? "true" : "false") + " " + error);
    // The remote values apply again, now with the ad network's own values (started or not).
    startRoutine(WaitAndDo(1.0f, [] {
        // Tested directly because hub() would throw inside the routine if the hub went away during
        // the one-second wait.
        if (GlobalVariables::instance) GlobalVariables::instance->afterWaitPorcesses();
    }));
}

// The function is taken by value so that the coroutine keeps its own copy across the wait; a
// reference could dangle by the time it runs.
engine::Routine AdManager::WaitAndDo(float time, std::function<void()> call) {
    co_await engine::wait(time);
    if (call) call();
}

// A sessionStart of 0 or 1 loads the banner hidden, so showBanner has to be called later; from 2
// on it appears by itself. Both full-screen formats load in either case.
void AdManager::startAds() {
    // The first launch plays the tutorial: its banner waits until the tutorial is over.
    if (hub().permData->sessionStart < 2)
        RequestBanner();
    else
        RequestBannerWithAutoShow();
    requestInterstitialCore();
    requestRewardedCore();
}

// ---- banner ----

void AdManager::RequestBanner() {
    log("**AD ICERDE");
    if (engine::Ads* sdk = ads()) sdk->loadBanner(engine::BannerPosition::Bottom, false);
}

void AdManager::RequestBannerWithAutoShow() {
    log("**AD ICERDE");
    if (engine::Ads* sdk = ads()) sdk->loadBanner(engine::BannerPosition::Bottom, true);
}

void AdManager::showBanner() {
    log("***BANNER SHOWN");
    try {
        if (engine::Ads* sdk = ads()) sdk->showBanner();
    } catch (const std::exception&) {
    }
}

void AdManager::hideBanner() {
    log("***BANNER HIDDEN");
    try {
        if (engine::Ads* sdk = ads()) sdk->hideBanner();
    } catch (const std::exception& e) {
        log(std::string("***AD Err: ") + e.what());
    }
}

// ---- interstitials ----

void AdManager::requestInterstitialCore() {
    log("***AD INTERSTITIAL LOADING..");
    try {
        // The outcome arrives later in OnInterstitialReady or OnInterstitialFail, and the latter
        // calls this method again for its retries.
        if (engine::Ads* sdk = ads()) sdk->loadInterstitial();
    } catch (const std::exception& e) {
        log(std::string("***AD Err: ") + e.what());
    }
}

void AdManager::requestInterstitial() {
    requestInterstitialCore();
}

void AdManager::requestInterstitialWithCheck() {
    if (isInterstitialReady()) {
        log("***AD INTERSTITIAL ALREADY READY");
        return;
    }
    requestInterstitialCore();
}

void AdManager::showInterstitial() {
    // Also covers a missing SDK, which counts as not ready, so ads() can be used unchecked below.
    if (!isInterstitialReady()) return;
    try {
        ads()->showInterstitial();
    } catch (const std::exception& e) {
        log(std::string("***AD Err: ") + e.what());
    }
}

void AdManager::showInterstitialWithCheck() {
    PermData& record = *hub().permData;
    engine::WallTime now = time().now();
    engine::WallTime since = record.interstitialTime;
    if (!record.isInterstitialInit) {
        // The start of yesterday: longer ago than any frequency.
        auto today = std::chrono::floor<std::chrono::days>(now);
        // At 15:00 this gives 24 + 15 = 39 hours, or 140400 seconds. Right at midnight it gives
        // 86400, the least possible.
        since = engine::WallTime(today - std::chrono::days(1));
    }
    double elapsed = std::chrono::duration<double>(now - since).count();
    bool ready = isInterstitialReady();
    log("***INTERSTITIAL CHECK init:" + std::to_string(record.isInterstitialInit) +
        " ready:" + std::to_string(ready) + " freq:" + std::to_string(record.adFreqInSec) +
        " elapsed:" + std::to_string(static_cast<long long>(elapsed)));
    // All three conditions must hold, and the limits are inclusive: with a frequency of 60, an
    // elapsed time of 59.9 seconds is refused and 60 passes.
    if (hub().level >= record.startAdLevel && ready && elapsed >= record.adFreqInSec) {
        showInterstitial();
        return;
    }
    log("**** NOT SHOWN! ");
}

void AdManager::showInterstitialWithCheckWithDelay() {
    startRoutine(showInterstitialAfterRealDelay());
}

// The rules are checked after the wait, so level, readiness and elapsed time are those of that
// later moment.
engine::Routine AdManager::showInterstitialAfterRealDelay() {
    co_await engine::waitRealtime(0.7);
    showInterstitialWithCheck();
}

// Asks the SDK and not the interstitialReady field, which records the last load answer and is not
// reset here when an ad is shown.
bool AdManager::isInterstitialReady() {
    engine::Ads* sdk = ads();
    return sdk && sdk->isInterstitialReady();
}

// ---- rewarded videos ----

void AdManager::showRewarded(int reward) {
    bool ready = isRewardedReady();
    log(std::string("**AD Show Rewarded : ") + (ready ? "True" : "False"));
    // Stored even when no video is ready. There is one slot, so a newer request replaces the code,
    // and a completion pays the latest one.
    currentRequest = reward;
    if (!ready) {
        // The player presses again once it has loaded.
        requestRewardedCore();
        return;
    }
    try {
        ads()->showRewarded();
    } catch (const std::exception& e) {
        log(std::string("***AD Err: ") + e.what());
    }
}

void AdManager::requestRewardedCore() {
    try {
        if (engine::Ads* sdk = ads()) sdk->loadRewarded();
    } catch (const std::exception& e) {
        log(std::string("***AD Err: ") + e.what());
    }
}

bool AdManager::isRewardedReady() {
    engine::Ads* sdk = ads();
    return sdk && sdk->isRewardedReady();
}

// ---- counters of this run ----

int AdManager::getIntComp() {
    return scene().services().store->getInt("intcomp", 0);
}

int AdManager::getRewardedComp() {
    return scene().services().store->getInt("rewardedcomp", 0);
}

// A missing key reads as 0, so the first call stores 1.
void AdManager::increaseInterstitial() {
    scene().services().store->setInt("intcomp", getIntComp() + 1);
}

void AdManager::increaseRewardedComp() {
    scene().services().store->setInt("rewardedcomp", getRewardedComp() + 1);
}

// Deleting is enough to reset, since both getters fall back to 0.
void AdManager::resetPermanent() {
    engine::Store& store = *scene().services().store;
    store.deleteKey("intcomp");
    store.deleteKey("rewardedcomp");
}

void AdManager::revenueEvent(const engine::AdInfo& ad, const std::string& format) {
    try {
        engine::Analytics* analytics = scene().services().analytics;
        if (!analytics) return;
        std::string platform = accounts::kAdPlatform;
        // std::tolower is undefined for negative values other than EOF, and a plain char may be
        // negative, hence the cast to unsigned char first.
        for (char& c : platform) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
        // The currency is fixed, so ad.revenue is reported as dollars without conversion.
        analytics->logEvent("ad_impression", {{"ad_platform", platform},
                                              {"ad_source", ad.networkName},
                                              {"ad_format", format},
                                              {"value", ad.revenue},
                                              {"currency", "USD"}});
    } catch (const std::exception&) {
    }
}

void AdManager::logEvent(const std::string& name) {
    try {
        if (engine::Analytics* analytics = scene().services().analytics) analytics->logEvent(name);
    } catch (const std::exception& e) {
        log(std::string("***Level Log Err:") + e.what());
    }
}

// ---- SDK callbacks ----

void AdManager::OnBannerReady() {
    bannerReady = 1;
}

void AdManager::OnBannerFail() {
    // A banner is loaded once: no retry.
    bannerReady = 2;
}

void AdManager::OnInterstitialReady() {
    interstitialReady = 1;
    // A success restores the full number of retries, so the limit applies to failures in a row.
    interTry = 0;
}

void AdManager::OnInterstitialFail() {
    interstitialReady = 2;
    interTry += 1;
    // Failures 1, 2 and 3 each load again at once; the fourth stops. One request therefore leads
    // to at most four loads.
    if (interTry <= 3) {
        requestInterstitialCore();
        return;
    }
    // Quiet until the next dismissal or passed connectivity check.
    interTry = 0;
}

// The show handlers set the pause and the dismiss handlers lift it. OnVideoComplete leaves it
// alone, so a finished video keeps play paused until it is closed.
void AdManager::pauseUnderAd(bool paused) {
    time().setPaused(paused);
}

void AdManager::OnInterstitialShow() {
    pauseUnderAd(true);
    GlobalVariables& h = hub();
    // Stamped when the ad opens, so the time spent watching it counts towards the frequency limit.
    h.permData->setInterstitialTime();
    // Raised before interstitialCountEvent, which reports the count, so that this ad is included.
    increaseInterstitial();
    if (h.eventController) h.eventController->interstitialCountEvent();
    try {
        if (h.eventController) h.eventController->trackInterstitialCompleted();
        if (engine::Analytics* analytics = scene().services().analytics)
            analytics->logEvent("interstitial_shown");
    } catch (const std::exception& e) {
        log(std::string("***Level Log Err:") + e.what());
    }
}

// A click leaves the game to the ad; its dismissal is what resumes play.
void AdManager::OnInterstitialClick() {}

void AdManager::OnInterstitialDismiss() {
    pauseUnderAd(false);
    requestInterstitialWithCheck();
}

void AdManager::OnVideoReady() {
    rewardedTry = 0;
}

void AdManager::OnVideoFail() {
    rewardedTry += 1;
    // As with interstitials, three failures are retried and the fourth stops. Loading resumes when
    // showRewarded finds no video ready or when a video is dismissed.
    if (rewardedTry > 3)
        rewardedTry = 0;
    else
        requestRewardedCore();
    log("*** VIDEO FAILED");
}

void AdManager::OnVideoShow() {
    pauseUnderAd(true);
}

// As with interstitials: the dismissal or completion is what counts.
void AdManager::OnVideoClick() {}

void AdManager::OnVideoDismiss() {
    pauseUnderAd(false);
    // Closing grants nothing; the next video starts loading.
    requestRewardedCore();
    log("*** VIDEO DISMISSED");
}

void AdManager::OnVideoComplete() {
    GlobalVariables& h = hub();
    PermData& record = *h.permData;
    // Uses the interstitials' timestamp, so a completed video also holds back the next
    // interstitial for the full frequency interval.
    record.setInterstitialTime();
    increaseRewardedComp();
    if (h.eventController) h.eventController->rewardedCountEvent();
    // Tracking errors are caught here so that the player still receives the reward below.
    try {
        if (h.eventController) h.eventController->trackRewardedCompleted();
        if (engine::Analytics* analytics = scene().services().analytics) {
            analytics->logEvent("rwd_completed");
            analytics->logEvent("rwd_lvl_completed_" + std::to_string(record.savedLevel));
        }
    } catch (const std::exception& e) {
        log(std::string("***Level Log Err:") + e.what());
    }
    log("***COMPLETED! " + std::to_string(currentRequest));
    grantReward(currentRequest);
    log("*** VIDEO COMPLETED");
}

// Maps each code to the manager that pays it. Unlisted codes, including the initial 0 of
// currentRequest, grant nothing.
void AdManager::grantReward(int code) {
    GlobalVariables& h = hub();
    switch (code) {
        case REWARD_TYPE_RETRY:
            log("***RETRY video: nothing to grant");
            return;
        case REWARD_TYPE_DOUBLEREWARD:
            h.gameButtonManager->showRewardedDoubleAfterAd();
            return;
        // The code is passed along because these cases share one call, and retry needs it to tell
        // them apart. The next-level group below works the same way.
        case REWARD_TYPE_SHIELD_RETRY:
        case REWARD_TYPE_SPEAR_RETRY:
        case REWARD_TYPE_TWINSPEAR_RETRY:
        case REWARD_TYPE_TWINKNIVE_RETRY:
        case REWARD_TYPE_MUSTA_RETRY:
        case REWARD_TYPE_PROTECTOR_RETRY:
        case REWARD_TYPE_PROTECTOR2_RETRY:
            h.gameButtonManager->retry(code);
            return;
        case REWARD_TYPE_SHIELD_NEXT_LEVEL:
        case REWARD_TYPE_SPEAR_NEXT_LEVEL:
        case REWARD_TYPE_TWINSPEAR_NEXT_LEVEL:
        case REWARD_TYPE_TWINKNIVE_NEXT_LEVEL:
        case REWARD_TYPE_MUSTA_NEXT_LEVEL:
        case REWARD_TYPE_PROTECTOR_NEXT_LEVEL:
        case REWARD_TYPE_PROTECTOR2_NEXT_LEVEL:
            h.giftManager->showAfterGiftPanel(code);
            return;
        case REWARD_TYPE_FUEL:
            h.upgradeManager->fillFuelByAd();
            return;
        case REWARD_TYPE_SPINNER:
            SpinManager::spinRewardAfterAd();
            return;
        case REWARD_TYPE_INGAMEBONUS:
            logEvent("bonus_earned");
            h.boosterManager->activateOnceOfMusta();
            return;
        // The code is not passed on here, so the claim must take its choice of booster from state
        // held elsewhere.
        case REWARD_LEVEL_END_MUSTA:
        case REWARD_LEVEL_END_TWINSP:
        case REWARD_LEVEL_END_PROTECTOR:
        case REWARD_LEVEL_END_PROTECTOR2:
        case REWARD_LEVEL_END_GAS:
            h.claimLevelEndBoosterAfterReward();
            return;
        case REWARD_MAIN_GAS:
            try {
                h.soundManager->playReward();
                h.upgradeManager->fillFuelByAd();
                GameButtonManager& buttons = *h.gameButtonManager;
                engine::ObjRef at = buttons.mainRewardGasButton;
                // The fuel is already filled at this point. A missing prefab or button only skips
                // the visual effect, and an error while creating it is logged without undoing the
                // refill.
                if (buttons.mainRewardGasUpPrefab && at)
                    scene().instantiate(buttons.mainRewardGasUpPrefab, at->position(), 0,
                                        at->parent());
            } catch (const std::exception& e) {
                log(std::string("***MAIN GAS Err: ") + e.what());
            }
            return;
        case REWARD_IN_GAME_GAS:
            h.gameButtonManager->inGameGasButtonAds();
            return;
        case REWARD_CASTLE_MUSTA:
            h.buildingManager->claimCastleBoosterAdsReward();
            return;
        case REWARD_TYPE_INGAMEBOOSTER:
            logEvent("ingame_booster_btn");
            if (h.levelStartBar) h.levelStartBar->setActive(false);
            h.boosterManager->activateOnceOfMusta();
            return;
        case REWARD_TYPE_REVIVE:
            logEvent("revive");
            // Logged with the level as well: at saved level 12 the events are "revive" and
            // "revive_12".
            logEvent("revive_" + std::to_string(h.permData->savedLevel));
            h.gameButtonManager->revive();
            return;
        case REWARD_TYPE_LEVELENDGIFTPACK:
            h.claimLevelEndGiftPackAfterReward();
            return;
        case REWARD_TYPE_INGAME_GOLDBUTTON:
            h.soundManager->playReward();
            h.goldManager->increaseGold(100);
            return;
        case REWARD_TYPE_SKINEARN:
            h.soundManager->playReward();
            h.skinManager->earnSkinAfterAd();
            return;
        case REWARD_TYPE_SKINGOLDEARN:
            h.soundManager->playReward();
            // The amount is read when the video completes, not when it was requested, unlike the
            // fixed 100 of the in-game gold button.
            h.goldManager->increaseGold(h.skinManager->skinMenuGoldReward);
            return;
        default:
            return;
    }
}

// Revenue is reported per impression, separately from the show and completion events; the three
// handlers differ only in the format label they send.
void AdManager::OnBannerImpression(const engine::AdInfo& ad) {
    revenueEvent(ad, "banner");
}

void AdManager::OnInterstitialImpression(const engine::AdInfo& ad) {
    revenueEvent(ad, "interstitial");
}

void AdManager::OnVideoImpression(const engine::AdInfo& ad) {
    revenueEvent(ad, "rewarded");
}

}  // namespace tumbrix
