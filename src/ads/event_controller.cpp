/*
 * Turns game progress into attribution events and analytics events, two routes that fail
 * separately. The track methods pick a token and send it through eventCall, which records in the
 * store what was sent, or through eventCallNoUnique, which keeps no record. The count events and
 * the timer build a name ending in a number and pass it to logAnalytics. Standard exceptions from
 * a send are logged, not passed to the caller.
 */
#include "ads/event_controller.h"

#include <exception>

#include "ads/ad_accounts.h"
#include "ads/ad_manager.h"
#include "core/global_variables.h"
#include "core/perm_data.h"
#include "platform/base/error.h"
#include "platform/base/log.h"
#include "platform/scene/scene.h"
#include "platform/services/analytics.h"
#include "platform/services/attribution.h"
#include "platform/store/store.h"

namespace tumbrix {

using engine::log;

namespace {

// Part of the stored key of each one-time event. With a different prefix, events already sent from
// an install would look unsent.
constexpr const char* kSentPrefix = "TRACEREVENT_";

// Seconds of play after which the play time is reported.
bool reportsPlayTime(int seconds) {
    switch (seconds) {
        case 240:
        case 300:
        case 360:
        case 420:
        case 480:
        case 540:
        case 600:
        case 720:
        case 900:
        case 1200:
            return true;
        default:
            return false;
    }
}

// Null for a level that is no milestone: trackLevel(7) sends just the advance event, while
// trackLevel(10) also sends the level 10 token.
const char* milestoneToken(int level) {
    switch (level) {
        case 5:
            return accounts::kTokenLevel5;
        case 10:
            return accounts::kTokenLevel10;
        case 20:
            return accounts::kTokenLevel20;
        case 50:
            return accounts::kTokenLevel50;
        case 100:
            return accounts::kTokenLevel100;
        default:
            return nullptr;
    }
}

}  // namespace

engine::Attribution& EventController::attribution() const {
    engine::Attribution* a = scene().services().attribution;
    // Throwing, not returning null, takes eventCall out before it marks the event as sent.
    if (!a) throw engine::Error("attribution SDK is not available");
    return *a;
}

void EventController::logAnalytics(const std::string& name) {
    try {
        if (engine::Analytics* a = scene().services().analytics) a->logEvent(name);
    } catch (const std::exception& e) {
        log(std::string("***Level Log Err:") + e.what());
    }
}

void EventController::trackLevel(int level) {
    try {
        eventCallNoUnique(accounts::kTokenLevelAdvance);
        if (const char* token = milestoneToken(level)) eventCall(token);
    } catch (const std::exception& e) {
        log(std::string("***trackLevel Err: ") + e.what());
    }
}

void EventController::trackTutorialCompleted() {
    eventCall(accounts::kTokenTutorial);
}

void EventController::trackAllEggsCollected() {
    eventCall(accounts::kTokenAllEggs);
}

void EventController::trackInterstitialCompleted() {
    eventCallNoUnique(accounts::kTokenInterstitial);
}

void EventController::trackRewardedCompleted() {
    eventCallNoUnique(accounts::kTokenRewarded);
}

void EventController::eventCall(const std::string& eventToken) {
    log("***Event is calling..");
    try {
        engine::Store& store = *scene().services().store;
        std::string key = kSentPrefix + eventToken;
        if (store.has(key)) {
            log("***Event " + eventToken + " was sent before");
            return;
        }
        // The token doubles as the transaction id, so the service drops a repeat.
        attribution().trackEvent(eventToken, eventToken);
        // Written after trackEvent has returned, so a send that throws leaves no mark.
        store.setInt(key, 1);
    } catch (const std::exception& e) {
        // Unmarked: the next trigger tries again.
        log(std::string("***Event Err: ") + e.what());
    }
}

void EventController::eventCallNoUnique(const std::string& eventToken) {
    try {
        attribution().trackEvent(eventToken);
    } catch (const std::exception& e) {
        log(std::string("***Event Err: ") + e.what());
    }
}

void EventController::appStartEvent() {
    GlobalVariables* hub = GlobalVariables::instance;
    if (!hub || !hub->permData) return;
    logAnalytics("app_start_" + std::to_string(hub->permData->sessionStart));
}

void EventController::rewardedCountEvent() {
    GlobalVariables* hub = GlobalVariables::instance;
    if (!hub || !hub->adManager) return;
    logAnalytics("rwd_cnt_" + std::to_string(hub->adManager->getRewardedComp()));
}

void EventController::interstitialCountEvent() {
    GlobalVariables* hub = GlobalVariables::instance;
    if (!hub || !hub->adManager) return;
    logAnalytics("int_cnt" + std::to_string(hub->adManager->getIntComp()));
}

engine::Routine EventController::timerProcess() {
    int counter = 0;
    // Each second is counted from the start, so frame rounding does not pile up over the run.
    double started = time().unscaledTime();
    // Runs a little past 1200, the last reported second, and then the routine ends. Example for
    // the wait: started at 100, with counter 5 and the clock at 105.03, it waits 0.97 seconds, so
    // the late frame is made up.
    while (counter < 1210) {
        // Real seconds: slow motion does not stretch play time.
        co_await engine::waitRealtime(started + counter + 1 - time().unscaledTime());
        counter += 1;
        if (reportsPlayTime(counter)) logAnalytics("game_time_" + std::to_string(counter));
    }
}

void EventController::timer() {
    // Meant for one call per run: each call starts its own routine with its own counter, and each
    // routine logs the full set of play times.
    startRoutine(timerProcess());
}

}  // namespace tumbrix
