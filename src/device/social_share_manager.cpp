/*
 * Builds a share message, hands it to the platform's share service and briefly shows a notice.
 * Both buttons take the same path: log an analytics event, build the text at once, then wait for
 * the end of the frame before sharing. The notice runs on its own routine, whose handle is kept so
 * that a newer share can restart the countdown.
 */
#include "device/social_share_manager.h"

#include <exception>

#include "build_settings.h"

#include "core/global_variables.h"
#include "online/rank_manager.h"
#include "platform/base/error.h"
#include "platform/base/log.h"
#include "platform/scene/game_object.h"
#include "platform/scene/scene.h"
#include "platform/services/analytics.h"
#include "platform/services/share.h"

namespace tumbrix {

using engine::log;

void SocialShareManager::awake() {
    // A link set in the scene wins over the build's.
    if (storeLink.empty()) storeLink = build::kStoreUrl;
}

void SocialShareManager::shareSocial() {
    OnAndroidTextSharingClick();
}

void SocialShareManager::OnAndroidTextSharingClick() {
    logEvent("share_main");
    startRoutine(ShareAndroidText());
}

void SocialShareManager::shareSocialQ() {
    OnAndroidTextSharingClickQ();
}

void SocialShareManager::OnAndroidTextSharingClickQ() {
    logEvent("share_rank");
    startRoutine(ShareAndroidTextQ());
}

void SocialShareManager::logEvent(const char* name) {
    try {
        // Analytics is optional: without it, or when it throws, the share still goes ahead.
        if (auto* a = scene().services().analytics) a->logEvent(name);
    } catch (const std::exception& e) {
        log(e.what());
    }
}

std::string SocialShareManager::gameText() const {
    return "I found an awesome game with totally unlimited fun! You must try Tumbrix! \n" +
           storeLink;
}

std::string SocialShareManager::rankText() const {
    GlobalVariables* hub = GlobalVariables::instance;
    // Without a hub or rank manager the message says "#0".
    const int rank = hub && hub->rankManager ? hub->rankManager->oldRank : 0;
    return "My Tumbrix ranking is #" + std::to_string(rank) + " worldwide. Can you do better?" +
           "\n\nTry it now: " + "\n" + storeLink;
}

engine::Routine SocialShareManager::ShareAndroidText() {
    return shareAtEndOfFrame(gameText());
}

engine::Routine SocialShareManager::ShareAndroidTextQ() {
    // The rank is read now, when the button is pressed.
    return shareAtEndOfFrame(rankText());
}

// The text is taken by value because the routine outlives the caller's temporary string; a
// reference would dangle after the first wait.
engine::Routine SocialShareManager::shareAtEndOfFrame(std::string text) {
    co_await engine::endOfFrame();
    try {
        engine::Share* share = scene().services().share;
        // Thrown to reach the handler below, so a missing service ends like a failed share:
        // logged, with no notice.
        if (!share) throw engine::Error("no share sheet");
        share->share("", text, "Share Via");
    } catch (const std::exception&) {
        log("Share Social Err");
        co_return;
    }
    if (shareNotice) {
        shareNotice->setActive(true);
        // Without this, a second share 1.5 s after the first would lose its notice after 0.5 s,
        // when the first 2 s timer ran out.
        stopRoutine(noticeTimer_);
        noticeTimer_ = startRoutine(hideNoticeLater());
    }
}

engine::Routine SocialShareManager::hideNoticeLater() {
    co_await engine::waitRealtime(noticeSeconds);
    if (shareNotice) shareNotice->setActive(false);
}

}  // namespace tumbrix
