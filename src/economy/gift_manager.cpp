#include "economy/gift_manager.h"

#include <algorithm>
#include <chrono>

#include "ads/ad_manager.h"
#include "core/global_variables.h"
#include "core/hub.h"
#include "core/perm_data.h"
#include "core/visibility.h"
#include "economy/gold_manager.h"
#include "economy/upgrade_manager.h"
#include "levels/building_manager.h"
#include "levels/level_generator.h"
#include "online/internet_manager.h"
#include "online/rank_manager.h"
#include "platform/base/log.h"
#include "platform/scene/game_object.h"
#include "platform/scene/scene.h"
#include "ui/dialog_queue.h"
#include "ui/game_button_manager.h"

namespace tumbrix {

using engine::ObjRef;

namespace {
// savedLevel is the level just finished (nextLevel stores the new one later).
bool rankDue(int savedLevel, int rankRange) {
    if (rankRange == 0) return savedLevel == 0;
    if (rankRange == -1) return true;
    return savedLevel % rankRange == 0;
}
constexpr double kOneDay = 24 * 60 * 60;
}  // namespace

void GiftManager::awake() {
    hidePanels();
}

void GiftManager::hidePanels() {
    show(giftPanel, false);
    show(afterGiftPanel, false);
}

// The level-end panels are done with; the next level starts once the dialogs that came
// with this level end (ranking, nickname, rate-us) are closed, never under them.
void GiftManager::goToNextLevel() {
    LevelGenerator& generator = *hub().levelGenerator;
    for (const ObjRef& panel :
         {generator.levelCompPanel, generator.levelCompPanel2, generator.levelCompPanel3,
          generator.levelCompPanel3plus, generator.levelCompPanel4})
        hide(panel);
    DialogQueue::afterDialogs([] { hub().gameButtonManager->nextLevel(0); });
}

// The gold is paid before the connectivity check, so going offline never loses it.
void GiftManager::payLevelEndGold() {
    int level = std::max(1, hub().level);
    if (paidLevelEnd_ == level) return;
    paidLevelEnd_ = level;
    hub().goldManager->increaseGold();
}

void GiftManager::showGiftWithGold() {
    payLevelEndGold();
    showGiftPanel();
}

void GiftManager::showGiftWithGold(ObjRef activateOnFail) {
    payLevelEndGold();
    hub().internetManager->checkInternet([this] { showGiftPanelProcess(); }, activateOnFail);
}

void GiftManager::showGiftWithGoldDelay(ObjRef button) {
    show(button, false);
    hub().gameButtonManager->showlevelEndGold();
    startRoutine(WaitAndDo(1, [this] {
        payLevelEndGold();
        showGiftPanel();
    }));
}

void GiftManager::showGiftPanel() {
    hub().internetManager->checkInternet([this] { showGiftPanelProcess(); }, ObjRef{});
}

double GiftManager::secondsSinceInterstitial() const {
    const PermData& record = *hub().permData;
    if (!record.isInterstitialInit) return kOneDay;
    std::chrono::duration<double> elapsed = time().now() - record.interstitialTime;
    return elapsed.count();
}

void GiftManager::showGiftPanelProcess() {
    GlobalVariables& h = hub();
    PermData& record = *h.permData;
    paidLevelEnd_ = 0;
    // Flag the rank panel when this level is one of rankRange's.
    if (rankDue(record.savedLevel, h.rankRange)) h.rankManager->showRank = true;
    count += 1;
    double sinceInterstitial = secondsSinceInterstitial();
    // Without popup control the rate-us popup is offered right here.
    if (h.rateUsLevel()) rateUsShouldBeShown = true;
    if (!h.popupcontrolOn) h.rateUsPopup();
    // A building is due on this level: no popup, straight on to the next level.
    if (h.popupcontrolOn && h.buildingManager->isProper()) {
        engine::log("popup1");
        hidePanels();
        goToNextLevel();
        return;
    }
    // At most three interstitials in a row through this step.
    if (h.popupcontrolOn && h.level >= record.startAdLevel && h.adManager->isInterstitialReady() &&
        sinceInterstitial >= record.adFreqInSec && showInterstitialCount <= 2) {
        engine::log("popup2");
        hidePanels();
        showInterstitialCount += 1;
        h.adManager->showInterstitialWithCheck();
        goToNextLevel();
        return;
    }
    // The pending rate-us popup, shown over the next level.
    if (h.popupcontrolOn && rateUsShouldBeShown) {
        engine::log("popup3");
        rateUsShouldBeShown = false;
        hidePanels();
        showInterstitialCount = 0;
        h.rateUsPopup(true);
        goToNextLevel();
        return;
    }
    // First of every two levels, or a rank panel due: interstitial, next level, then the ranks.
    if (count < 2 || h.rankManager->showRank) {
        showInterstitialCount = 0;
        hidePanels();
        h.adManager->showInterstitialWithCheck();
        h.rankManager->showRanks();
        goToNextLevel();
        return;
    }
    // Every second finished level: the booster and upgrade screen before the next one.
    count = 0;
    showInterstitialCount = 0;
    UpgradeManager& upgrade = *h.upgradeManager;
    show(upgrade.startButton, false);
    show(upgrade.startButtonNextLevel, true);
    show(upgrade.startButtonInGame, false);
    LevelGenerator& generator = *h.levelGenerator;
    show(generator.levelCompPanel, false);
    show(generator.levelCompPanel3, false);
    show(generator.levelCompPanel3plus, false);
    show(generator.levelCompPanel4, false);
    h.gameButtonManager->closeUpgradeArea();
    h.gameButtonManager->showUpgradeArea();
}

void GiftManager::showAfterGiftPanel(int rewardCode) {
    hidePanels();
    hub().gameButtonManager->nextLevel(rewardCode);
}

engine::Routine GiftManager::WaitAndDo(float time, std::function<void()> call) {
    co_await engine::wait(time);
    call();
}

}  // namespace tumbrix
