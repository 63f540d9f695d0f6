/*
 * Turns button presses and the back key into changes of the level, the open panels and the saved
 * record. Handlers reach the managers and the stored player data through hub(), so little state is
 * kept here beyond the panel references. Level starts share an order: boosters are switched off,
 * the reward is granted, boosters are applied, and then the level is brought up. Rewarded-video
 * handlers only ask for the video; the reward code comes back later through retry or nextLevel, or
 * a matching pay-out handler runs. Gold purchases check and charge first and grant afterwards.
 */
#include "ui/game_button_manager.h"

#include <cctype>
#include <exception>

#include "build_settings.h"

#include "ads/ad_manager.h"
#include "combat/agression_manager.h"
#include "combat/player_control.h"
#include "core/global_variables.h"
#include "core/hub.h"
#include "core/perm_data.h"
#include "core/visibility.h"
#include "device/sound_manager.h"
#include "economy/booster_manager.h"
#include "economy/gift_manager.h"
#include "economy/gold_manager.h"
#include "economy/multiplier_manager.h"
#include "economy/score_manager.h"
#include "economy/skin_manager.h"
#include "economy/upgrade_manager.h"
#include "levels/collectable_manager.h"
#include "levels/level_generator.h"
#include "online/internet_manager.h"
#include "online/remote_config_manager.h"
#include "online/remote_data_manager.h"
#include "platform/base/log.h"
#include "platform/scene/scene.h"
#include "platform/services/analytics.h"
#include "platform/services/device.h"
#include "platform/tween/tween_sequence.h"
#include "platform/tween/tweens.h"
#include "ui/dialog_queue.h"

namespace tumbrix {

using engine::ObjRef;

namespace {
// Hiding first makes the panel run its show-time behaviour again.
void reopen(const ObjRef& o) {
    hide(o);
    show(o);
}
// A child of the in-game overlay, or none.
ObjRef overlayChild(const char* name) {
    // The result may be empty, so test it before calling a method on it; startButton does so
    // before setting the scale, while hide and show are handed it as it is.
    const ObjRef& ui = hub().gameui;
    return ui ? ui->find(name) : ObjRef{};
}
// Null when there is no player object or it carries no PlayerControl, which is why the callers
// test the pointer before touching shield, life or movable.
PlayerControl* ball() {
    const ObjRef& p = hub().player;
    return p ? p->getComponent<PlayerControl>() : nullptr;
}
// Callers compare the result with 1, so for these switches any other number counts as off.
int remote(const std::string& key) {
    return hub().remoteDataManager->getData(key);
}
// Hits the shield of a shield video absorbs in the level it was watched for.
constexpr int kRewardShieldHits = 3;
// What a reward video of the retry panel or the gift panel showed: the shield (booster id
// 0) or a booster for the level it leads to.
struct ShownReward {
    // The code retry or nextLevel receives; grantShownReward looks it up here.
    int code;
    // Passed on to the booster manager unless it is 0, which sets the ball's shield instead.
    int boosterId;
};
// The same seven rewards appear twice, once for a retry and once for the next level. A new reward
// of this kind needs a row here, since a code without one grants nothing.
constexpr ShownReward kShownRewards[] = {
    {AdManager::REWARD_TYPE_SHIELD_RETRY, 0},
    {AdManager::REWARD_TYPE_SPEAR_RETRY, 2},
    {AdManager::REWARD_TYPE_TWINSPEAR_RETRY, 3},
    {AdManager::REWARD_TYPE_TWINKNIVE_RETRY, 4},
    {AdManager::REWARD_TYPE_MUSTA_RETRY, 5},
    {AdManager::REWARD_TYPE_PROTECTOR_RETRY, 6},
    {AdManager::REWARD_TYPE_PROTECTOR2_RETRY, 7},
    {AdManager::REWARD_TYPE_SHIELD_NEXT_LEVEL, 0},
    {AdManager::REWARD_TYPE_SPEAR_NEXT_LEVEL, 2},
    {AdManager::REWARD_TYPE_TWINSPEAR_NEXT_LEVEL, 3},
    {AdManager::REWARD_TYPE_TWINKNIVE_NEXT_LEVEL, 4},
    {AdManager::REWARD_TYPE_MUSTA_NEXT_LEVEL, 5},
    {AdManager::REWARD_TYPE_PROTECTOR_NEXT_LEVEL, 6},
    {AdManager::REWARD_TYPE_PROTECTOR2_NEXT_LEVEL, 7},
};
// Gives the coming level what the video showed; any other code (a plain retry or next level)
// only takes away a shield left from an earlier level.
void grantShownReward(int rewardCode) {
    // Call this after deactivateAll, which would otherwise switch off the booster granted here,
    // and before boosterModify. For example, REWARD_TYPE_MUSTA_RETRY matches the row with id 5 and
    // ends in activateForComingLevel(5, 1).
    GlobalVariables& h = hub();
    PlayerControl* p = ball();
    // Cleared before the lookup, so that a code without a row, or one for a booster, also ends an
    // old shield.
    if (p) p->shieldVal = 0;
    for (const ShownReward& r : kShownRewards) {
        if (r.code != rewardCode) continue;
        if (r.boosterId == 0) {
            if (p) p->shieldVal = kRewardShieldHits;
        } else {
            h.boosterManager->activateForComingLevel(r.boosterId, 1);
        }
    }
}
// Analytics failures never stop a button.
void logEvent(engine::Scene& scene, const std::string& name) {
    // The analytics service may be absent, in which case the event is dropped. Only exceptions
    // derived from std::exception are swallowed.
    try {
        if (auto* a = scene.services().analytics) a->logEvent(name);
    } catch (const std::exception&) {
    }
}
}  // namespace

void GameButtonManager::update() {
    if (input().backKeyDown()) quitAction();
}

// ---- level flow ----

void GameButtonManager::startWithInternetCheck() {
    // The reset happens before the connection check, whatever its outcome. The callback holds a
    // bare pointer to this component, so the component must still exist when the check calls back.
    hub().agressionManager->resetData();
    hub().internetManager->checkInternet([this] { startWithBooster(); }, ObjRef{});
}

void GameButtonManager::startWithBooster() {
    hub().boosterManager->startWithBooster();
}

void GameButtonManager::backAndStart() {
    hub().destroyBonusItem();
    hide(purchaseArea);
    hide(boosterArea);
    hide(upgradeArea);
    // Goes through the menu without an interstitial to clear what the level left open. It must
    // come before startButton, which hides the start panel again and brings the level up.
    backToMenu(false);
    startButton();
}

void GameButtonManager::startButton() {
    GlobalVariables& h = hub();
    PermData& record = *h.permData;
    // A fresh try: no level end pending, the score from zero.
    h.levelEndShown = false;
    h.scoreManager->resetScore();
    // Close the booster and upgrade areas and switch every booster off.
    closeBoosterseArea();
    closeUpgradeArea();
    h.boosterManager->deactivateAll();
    // Must follow deactivateAll and precede boosterModify, the order retry and nextLevel keep too.
    grantShownReward(0);  // no shield carried over from a level left for the menu
    // The upgrade area's start button back to its menu form.
    show(h.upgradeManager->startButton);
    hide(h.upgradeManager->startButtonNextLevel);
    hide(h.upgradeManager->startButtonInGame);
    // Apply the chosen booster, or the armor and fuel when none is chosen.
    h.boosterManager->boosterModify(false);
    // Into the game: the start panel goes, the in-game overlay comes.
    hide(startPanel);
    show(infoCanvas);
    record.score = 0;
    h.remoteConfigManager->checkBoosterProgress();
    // The level is built twice; the second build is the one played.
    show(h.player);
    // The working level is taken from the saved record, so prepareArea and init are given the same
    // number even if the hub still held another one.
    h.level = record.savedLevel;
    h.prepareArea(h.level);
    h.levelGenerator->init(record.savedLevel);
    // The in-game UI, the score bonus timer and the music.
    show(h.gameui);
    h.scoreManager->resetScore();
    show(h.awardPanel);
    h.scoreManager->refreshAndStartBonusTimer();
    h.soundManager->playMusic();
    // Only a value of 1 hides the banner; otherwise it is shown at each start.
    if (remote("hidebanner") == 1)
        h.adManager->hideBanner();
    else
        h.adManager->showBanner();
    h.soundManager->checkSounds();
    h.remoteConfigManager->checkBoosterProgress();
    // The first level teaches the upward fling.
    ObjRef goup = overlayChild("goup");
    if (record.savedLevel == 1) {
        // Set to full size before showing, because an object once shrunk to 0, as disappearGOUP
        // does to its hint, would be active yet invisible.
        if (goup) goup->setLocalScale(1);
        show(goup);
        if (h.maintutorialOn) show(mainTutorial);
    } else {
        hide(goup);
        hide(mainTutorial);
    }
    // Collectables for this level, then the level start bar.
    h.collectableManager->startGenerateableProcess();
    // Has its own conditions, so on level 1 this call shows nothing.
    showLevelStartBar();
}

void GameButtonManager::retry(int rewardCode) {
    GlobalVariables& h = hub();
    showLevelStartBar();
    engine::log("LEVEL - " + std::to_string(h.level));
    h.scoreManager->resetScore();
    // Last attempt's booster goes first, as before any level: one whose stock ran out must not
    // stay on for free.
    h.boosterManager->deactivateAll();
    // Has to come after deactivateAll, or the booster from the video would be lost again before
    // the attempt begins.
    grantShownReward(rewardCode);
    // A replay passes true here, while startButton and nextLevel pass false; keep that difference
    // when moving code between the three.
    h.boosterManager->boosterModify(true);
    h.remoteConfigManager->checkBoosterProgress();
    // Clear the retry panels and the failed level's areas; the hub's retry builds it again.
    hide(h.levelGenerator->retryPanel);
    hide(h.levelGenerator->retryPanel3);
    h.levelGenerator->destroyAreas();
    hide(startPanel);
    show(infoCanvas);
    show(h.player);
    h.retry();
}

void GameButtonManager::retryWithNoAds() {
    // Nothing here waits for the ad: the replay is set going as soon as this call returns. The
    // code 0 stands for no reward, so a leftover shield is removed as well.
    hub().adManager->showInterstitialWithCheck();
    retry(0);
}

void GameButtonManager::nextLevel(int rewardCode) {
    GlobalVariables& h = hub();
    closeUpgradeArea();
    // The music restarts unless it plays on through levels.
    if (h.soundManager->continousSounds != 1) h.soundManager->playMusic();
    // Gift panel away, boosters off for the new level.
    hide(h.giftManager->giftPanel);
    h.boosterManager->deactivateAll();
    // As in retry, the reward goes between switching the boosters off and applying them, and
    // before the hub builds the level.
    grantShownReward(rewardCode);
    h.boosterManager->boosterModify(false);
    h.remoteConfigManager->checkBoosterProgress();
    hide(levelCompletedPanel);
    // The hub builds the next level; a bonus item may come with it.
    h.nextLevel();
    h.checkAndShowBonus();
}

void GameButtonManager::nextLevelWithNoAds() {
    hub().adManager->showInterstitialWithCheck();
    nextLevel(0);
}

// The ball is shown where it died; nothing moves it.
void GameButtonManager::revive() {
    GlobalVariables& h = hub();
    // The level is neither rebuilt nor its score reset, unlike in retry; the state, the ball's
    // life and its visibility are all that is restored.
    h.currentState = GlobalVariables::STATE_GAMING;
    hide(h.levelGenerator->retryPanel3);
    if (PlayerControl* p = ball()) p->life = 6;
    show(h.player);
}

void GameButtonManager::backToMenu(bool showAd) {
    GlobalVariables& h = hub();
    PermData& record = *h.permData;
    // Close everything a level, its end or the shops may have left open; what waited for
    // the level's dialogs is dropped with it.
    if (h.dialogQueue) h.dialogQueue->clear();
    hide(h.levelStartBar);
    hide(h.internetManager->failPanel);
    hide(h.internetManager->checkingPanel);
    hide(h.levelEndBooster);
    h.destroyBonusItem();
    hide(h.boosterManager->boosterEarnedArea);
    hide(h.giftManager->giftPanel);
    hide(skinPanel);
    hide(newSkinPanel);
    hide(boosterArea);
    hide(runOutPanel);
    hide(h.awardPanel);
    hide(h.levelGenerator->retryPanel);
    hide(h.levelGenerator->retryPanel3);
    // The menu shows the stored level behind it.
    h.level = record.savedLevel;
    h.prepareArea(h.level);
    h.levelGenerator->init(record.savedLevel);
    // The abandoned run's score is not kept.
    hide(h.retryPanel);
    // The score is zeroed before refreshScoreText, otherwise the text would still show the
    // abandoned run's points.
    record.score = 0;
    h.scoreManager->refreshScoreText();
    for (const char* name : {"progressarea", "goup", "boosterprogress"}) hide(overlayChild(name));
    // The hub puts the menu up and hides the ball.
    h.backToMenu();
    // These two are hidden at once rather than shrunk with hideBoosterButton and hideFuelGButton,
    // so no animation runs on over the menu.
    hide(inGameboosterButton);
    hide(fuelGButton);
    // Asked for last, when the menu is already set up. Both the caller and the remote switch must
    // allow it; backAndStart passes false because play resumes straight away.
    if (showAd && remote("backtomenuad") == 1) h.adManager->showInterstitialWithCheck();
}

void GameButtonManager::backToMenu() {
    backToMenu(true);
}

void GameButtonManager::backToMenuAndStopMusic() {
    hide(hub().goUpText);
    hub().soundManager->fadeOutMusic();
    backToMenu(true);
}

void GameButtonManager::quit() {
    hide(hub().levelStartBar);
    hide(quitpanel);
    hide(purchaseArea);
    hide(boosterArea);
    closeUpgradeArea();
    backToMenu(true);
}

void GameButtonManager::quitEnter() {
    // The level is left completely before the new start, so the start begins from the menu state;
    // quit may also ask for an interstitial on the way.
    quit();
    startWithInternetCheck();
}

void GameButtonManager::quitYes(ObjRef panel) {
    // Must run before backToMenu: outside the menu, closing the spinner brings the start bar and
    // the ball back, and backToMenu then puts them away.
    closeMainSpinner();
    hub().soundManager->fadeOutMusic();
    hide(panel);
    hide(purchaseArea);
    hide(boosterArea);
    closeUpgradeArea();
    backToMenu(true);
}

void GameButtonManager::quitNo(ObjRef panel) {
    hide(panel);
}

void GameButtonManager::quitNoMain(ObjRef panel) {
    hide(panel);
}

void GameButtonManager::quitYesMain() {
    try {
        // A missing or failing device service does not stop the exit, since scene().quit() follows
        // in either case.
        if (auto* d = scene().services().device) d->quit();
    } catch (const std::exception& e) {
        engine::log(std::string("Err: ") + e.what());
    }
    scene().quit();
}

void GameButtonManager::quitAction() {
    // The instance pointer is tested instead of calling hub(), so the back key also works while no
    // GlobalVariables exists.
    const GlobalVariables* h = GlobalVariables::instance;
    bool inMenu = showing(startPanel) || (h && showing(h->tutorialPanel));
    if (inMenu) {
        // In the menu the key only dismisses the quit dialog.
        if (showing(quitpanelMain)) hide(quitpanelMain);
        return;
    }
    // Outside the menu the key toggles: the first press opens the dialog and the next one closes
    // it.
    show(quitpanel, !showing(quitpanel));
}

void GameButtonManager::restart() {
    scene().loadScene("loader");
}

// ---- panels ----

void GameButtonManager::showUpgradeArea() {
    show(upgradeArea);
}

void GameButtonManager::closeUpgradeArea() {
    hide(upgradeArea);
}

void GameButtonManager::showBoosterArea() {
    // It is upgradeArea that is reopened; boosterArea is left as it is.
    reopen(upgradeArea);
}

void GameButtonManager::closeBoosterseArea() {
    hide(boosterArea);
    hide(upgradeArea);
}

void GameButtonManager::showBoosterAreaByInGameButton() {
    GlobalVariables& h = hub();
    hide(h.levelStartBar);
    hide(h.upgradeManager->startButton);
    hide(h.upgradeManager->startButtonNextLevel);
    // The area has three forms of its start button and one should show at a time. This picks the
    // in-game form; startButton puts the menu form back.
    show(h.upgradeManager->startButtonInGame);
    hide(h.levelGenerator->levelCompPanel);
    hide(h.levelGenerator->levelCompPanel3);
    hide(h.levelGenerator->levelCompPanel3plus);
    hide(h.levelGenerator->levelCompPanel4);
    reopen(upgradeArea);
}

void GameButtonManager::continueButtonInGameBoosterArea() {
    show(hub().levelStartBar);
    hide(upgradeArea);
}

void GameButtonManager::showRunOutPanel() {
    show(runOutPanel);
}

void GameButtonManager::closeRunOutPanel() {
    hide(runOutPanel);
}

void GameButtonManager::showSettingsPanel() {
    // Done before the panel appears, so it opens with the right sounds-off marker.
    checkSoundsIcon();
    show(settingsArea);
}

void GameButtonManager::closeSettingsPanel() {
    checkSoundsIcon();
    hide(settingsArea);
}

void GameButtonManager::showLevelStartBar() {
    GlobalVariables& h = hub();
    // Returning early does not hide a bar that is already up. A saved level of 1 gets none, and
    // from 2 on it depends on startbuttonbarOn.
    if (h.permData->savedLevel <= 1 || !h.startbuttonbarOn) return;
    show(h.levelStartBar);
    // The fuel button is set both ways: hidden at character level 1, shown from level 2.
    show(inGamefuelButton, h.upgradeManager->currentCharLevel >= 2);
}

void GameButtonManager::closeLevelStartBar() {
    hide(hub().levelStartBar);
}

void GameButtonManager::openSkinMenu() {
    logEvent(scene(), "skin_open");
    hub().skinManager->initSkin();
    openNewSkinPanel();
}

void GameButtonManager::openNewSkinPanel() {
    hide(hub().levelStartBar);
    // The ball is held still while the panel is open; closeNewSkinPanel releases it when the panel
    // was opened from a level.
    if (PlayerControl* p = ball()) p->movable = false;
    skinPanelnoobClick();
    show(newSkinPanel);
}

void GameButtonManager::closeNewSkinPanel() {
    // Over the menu there is no level to return to, so neither the start bar nor the ball's
    // movement is switched on.
    if (!showing(startPanel)) {
        show(hub().levelStartBar);
        if (PlayerControl* p = ball()) p->movable = true;
    }
    hide(newSkinPanel);
}

void GameButtonManager::backFromSkinMenu() {
    show(hub().scorePanel);
    show(startPanel);
    hide(skinPanel);
    hide(newSkinPanel);
}

void GameButtonManager::skinPanelnoobClick() {
    // Each tab handler sets all three areas and all three backgrounds, so exactly one pair is on
    // whichever tab was open before. A fourth tab would have to be added to all three handlers.
    show(area1);
    hide(area2);
    hide(area3);
    show(buttonbg1);
    hide(buttonbg2);
    hide(buttonbg3);
}

void GameButtonManager::skinPanelproClick() {
    hide(area1);
    show(area2);
    hide(area3);
    hide(buttonbg1);
    show(buttonbg2);
    hide(buttonbg3);
}

void GameButtonManager::skinPanelvipClick() {
    hide(area1);
    hide(area2);
    show(area3);
    hide(buttonbg1);
    hide(buttonbg2);
    show(buttonbg3);
}

void GameButtonManager::menuEarnButton() {
    openMainSpinner();
}

void GameButtonManager::openMainSpinner() {
    // The bar and the ball are put away so that the spinner stands alone; closeMainSpinner brings
    // them back outside the menu.
    hide(hub().levelStartBar);
    hide(hub().player);
    show(mainSpinner);
}

void GameButtonManager::closeMainSpinner() {
    // Over the menu nothing of the level behind it comes up.
    if (!showing(startPanel)) {
        // Uses the handler rather than a plain show, so the bar stays away on level 1 or when it
        // is switched off.
        showLevelStartBar();
        show(hub().player);
    }
    hide(mainSpinner);
}

void GameButtonManager::openMainTutorial() {
    show(mainTutorial);
}

void GameButtonManager::closeMainTutorial() {
    hide(mainTutorial);
}

void GameButtonManager::showlevelEndGold() {
    show(goldEffect);
    show(goldEffect2);
}

// The plus slot after the last booster is wired here; buying there is not offered.
void GameButtonManager::showPurchaseArea() {}

// ---- rewarded-video buttons (the grant comes with the completed video) ----

void GameButtonManager::showRewardedRetry() {
    hub().adManager->showRewarded(AdManager::REWARD_TYPE_RETRY);
}

void GameButtonManager::showShieldRetry() {
    hub().adManager->showRewarded(AdManager::REWARD_TYPE_SHIELD_RETRY);
}

void GameButtonManager::showShieldNextLevel() {
    hub().adManager->showRewarded(AdManager::REWARD_TYPE_SHIELD_NEXT_LEVEL);
}

void GameButtonManager::reviveAds() {
    hub().adManager->showRewarded(AdManager::REWARD_TYPE_REVIVE);
}

void GameButtonManager::showRewardedDouble() {
    AdManager& ads = *hub().adManager;
    // With no video ready the needle keeps moving and no event is logged, but the request below is
    // still made.
    if (ads.isRewardedReady()) {
        // Freeze the needle so the offered factor is the one paid.
        try {
            MultiplierManager* needle =
                cursor ? cursor->getComponent<MultiplierManager>() : nullptr;
            if (needle) needle->selected = true;
        } catch (const std::exception&) {
        }
        logEvent(scene(), "rewarded_multiplier");
    }
    ads.showRewarded(AdManager::REWARD_TYPE_DOUBLEREWARD);
}

void GameButtonManager::showRewardedDoubleAfterAd() {
    GlobalVariables& h = hub();
    h.soundManager->playReward();
    // The amount is read as the gold manager holds it; nothing is multiplied here. The gift panel
    // that follows is hidden again by nextLevel.
    h.goldManager->increaseGold(h.goldManager->rewardAmountMultip);
    h.giftManager->showGiftPanel();
}

void GameButtonManager::mainRewardedGasButton() {
    hub().adManager->showRewarded(AdManager::REWARD_MAIN_GAS);
}

void GameButtonManager::inGameBoosterButton() {
    hub().adManager->showRewarded(AdManager::REWARD_TYPE_INGAMEBOOSTER);
}

void GameButtonManager::skinMenuReward() {
    AdManager& ads = *hub().adManager;
    if (ads.isRewardedReady()) logEvent(scene(), "rewarded_skin_menu");
    ads.showRewarded(AdManager::REWARD_TYPE_SKINGOLDEARN);
}

// ---- settings, consent and contact ----

void GameButtonManager::vibrationOnOff() {
    PermData& record = *hub().permData;
    // Only 1 counts as on, so any other stored value is switched on by the press. The marker is
    // changed together with the record, and it shows while haptics are off.
    if (record.vibration == 1) {
        record.vibrationOff();
        show(vibrationOff);
    } else {
        record.vibrationOn();
        hide(vibrationOff);
    }
}

void GameButtonManager::soundOnOff() {
    PermData& record = *hub().permData;
    if (record.sound != 0) {
        record.soundsOff();
        show(soundsOff);
    } else {
        record.soundsOn();
        hide(soundsOff);
    }
    // Comes after the record has changed, so that the sound manager applies the new setting and
    // not the previous one.
    hub().soundManager->applySoundSetting();
}

void GameButtonManager::checkSoundsIcon() {
    PermData& record = *hub().permData;
    if (record.sound == 1) {
        // The record's own switch is called again even when the state is unchanged, so opening or
        // closing the settings does more than set the marker.
        record.soundsOn();
        hide(soundsOff);
    } else {
        record.soundsOff();
        show(soundsOff);
    }
}

void GameButtonManager::showPrivacyPolicy() {
    openUrl(std::string(build::kSiteUrl) + build::kPrivacyPath);
}

void GameButtonManager::consentShow() {
    // Goes through the dialog queue so it does not come up over another queued dialog; it opens
    // directly where there is no queue.
    DialogQueue::openDialog(consent);
}

void GameButtonManager::consentYes() {
    answerConsent(1, "consent_yes");
}

void GameButtonManager::consentNo() {
    answerConsent(0, "consent_no");
}

void GameButtonManager::answerConsent(int answer, const char* event) {
    hide(consent);
    // The answer, 1 for yes and 0 for no, is stored before the ads are initialised, so it is
    // already on record when init runs. Ads are initialised after either answer.
    hub().permData->setConsent(answer);
    hub().adManager->init();
    logEvent(scene(), event);
}

void GameButtonManager::rateUs() {
    logEvent(scene(), "rateus_clicked");
    hide(rateUsPanel);
    // Rating records both marks, while closeRateUs sets only rateUsClicked. They are set before
    // the store is opened and remain if that fails, because openUrl only logs the error.
    hub().permData->setRatedUs();
    hub().permData->rateUsClicked = true;
    openUrl(build::kStoreUrl);
}

void GameButtonManager::closeRateUs() {
    logEvent(scene(), "rateus_closed");
    hub().permData->rateUsClicked = true;
    hide(rateUsPanel);
}

void GameButtonManager::SendEmail() {
    std::string subject = MyEscapeURL("Contact - Tumbrix");
    openUrl(std::string("mailto:") + build::kContactEmail + "?subject=" + subject + "&body=");
}

std::string GameButtonManager::MyEscapeURL(const std::string& url) {
    // Form encoding (blank as "+"), then every "+" written as "%20".
    static constexpr char kHex[] = "0123456789ABCDEF";
    std::string out;
    // Read as unsigned char because bytes above 127 could be negative as plain char, which
    // std::isalnum does not accept and which would break the table index below.
    for (unsigned char c : url) {
        bool plain = std::isalnum(c) || c == '-' || c == '_' || c == '.' || c == '*';
        if (plain) {
            out += char(c);
        } else if (c == ' ') {
            out += '+';
        } else {
            out += '%';
            // The high four bits give the first digit and the low four the second: byte 0xC3
            // yields 12 and 3, written as "%C3". Text in UTF-8 is therefore escaped byte by byte.
            out += kHex[c >> 4];
            out += kHex[c & 15];
        }
    }
    std::string spaced;
    // A plus sign in the input has already become "%2B", so each "+" found here was a blank. "A -
    // B" first becomes "A+-+B" and then "A%20-%20B".
    for (char c : out) spaced += c == '+' ? std::string("%20") : std::string(1, c);
    return spaced;
}

void GameButtonManager::openUrl(const std::string& url) {
    try {
        // Without a device service the request is dropped silently; an exception is logged and
        // goes no further.
        if (auto* device = scene().services().device) device->openUrl(url);
    } catch (const std::exception& e) {
        engine::log(std::string("Err: ") + e.what());
    }
}

void GameButtonManager::initVibration() {
    engine::log("initVibration");
}

void GameButtonManager::releaseVibration() {
    engine::log("releaseVibration");
}

void GameButtonManager::vibr1() {
    engine::log("vibr1");
}

void GameButtonManager::vibr2() {
    engine::log("vibr2");
}

void GameButtonManager::vibr3() {
    engine::log("vibr3");
}

// ---- in-game buttons, fuel panel and gold purchases ----

void GameButtonManager::showBoosterButton() {
    try {
        GlobalVariables& h = hub();
        // The button needs the remote switch at 1, a visible ball and a saved level of at least 3.
        if (remote("goldedPurchases") != 1 || !showing(h.player) || h.permData->savedLevel <= 2)
            return;
        // Set to zero before it is shown, otherwise it would flash at full size before growing.
        inGameboosterButton->setLocalScale(0);
        show(inGameboosterButton);
        appearFromZero(inGameboosterButton);
    } catch (const std::exception&) {
    }
}

void GameButtonManager::showFuelGButton() {
    try {
        GlobalVariables& h = hub();
        if (remote("fuelgbuttonOn") != 1 || !showing(h.player)) return;
        const UpgradeManager& u = *h.upgradeManager;
        // Both limits must be met: character level 2 or more and saved level 3 or more.
        if (u.currentCharLevel < 2 || h.permData->savedLevel < 3) return;
        fuelGButton->setLocalScale(0);
        show(fuelGButton);
        appearFromZero(fuelGButton);
        // Fuel 39 with bidon at 0 shows the warning; fuel 40, or a bidon other than 0, hides it.
        // FuelAlertChecker takes it down at the same 40, so change the two limits together.
        show(fuelAlert, u.currentFuel < kFuelAlertBelow && u.bidon == 0);
    } catch (const std::exception&) {
    }
}

void GameButtonManager::hideBoosterButton() {
    // Skipped for a hidden button, so no animation is started on something that is not on screen.
    if (showing(inGameboosterButton)) disappear(inGameboosterButton);
}

void GameButtonManager::hideFuelGButton() {
    if (showing(fuelGButton)) disappearFuelG(fuelGButton);
}

void GameButtonManager::disappearGOUP() {
    ObjRef goUp = hub().goUpText;
    if (!goUp) return;
    // The reference is captured by value, so the object that was shrunk is the one hidden, even if
    // the hub's reference changes meanwhile.
    scene().tweens().scale(goUp, 0, kAnimSeconds).onComplete([goUp] { hide(goUp); });
}

void GameButtonManager::appearFromZero(ObjRef obj) {
    // Grows from whatever scale the object has, so callers wanting the pop-in set it to 0 first.
    if (obj) scene().tweens().scale(obj, 1, kAnimSeconds);
}

void GameButtonManager::disappear(ObjRef obj) {
    if (!obj) return;
    // The callback hides the fixed button, not `obj`, so another object passed here would stay
    // active at scale 0.
    scene().tweens().scale(obj, 0, kAnimSeconds).onComplete([this] { hide(inGameboosterButton); });
}

void GameButtonManager::disappearFuelG(ObjRef obj) {
    if (!obj) return;
    scene().tweens().scale(obj, 0, kAnimSeconds).onComplete([this] { hide(fuelGButton); });
}

void GameButtonManager::appearAndDisappear(ObjRef obj, float time) {
    if (!obj) return;
    engine::Tweens& tweens = scene().tweens();
    engine::Sequence s = tweens.sequence();
    // The middle step scales from 1 to 1 and serves as the hold. With kShortPopupSeconds the run
    // lasts 0.3 + 1 + 0.3 = 1.6 seconds. The object ends at scale 0 but is not hidden.
    s.append(tweens.scale(obj, 1, kAnimSeconds))
        .append(tweens.scale(obj, 1, time))
        .append(tweens.scale(obj, 0, kAnimSeconds));
}

void GameButtonManager::showingameBuyFuelPanel() {
    // Holds the ball while the panel is up; closeingameBuyFuelPanel must be the way out, as it
    // releases the ball.
    if (PlayerControl* p = ball()) p->movable = false;
    show(ingameBuyFuelPanel);
}

void GameButtonManager::closeingameBuyFuelPanel() {
    hide(ingameBuyFuelPanel);
    if (PlayerControl* p = ball()) p->movable = true;
}

void GameButtonManager::checkInGameGasButton() {
    const GlobalVariables* h = GlobalVariables::instance;
    if (!h || !h->permData || !h->upgradeManager) return;
    // A balance equal to the price is enough: with a price of 100, gold 99 offers the video and
    // gold 100 the purchase. inGameRewardedGasButton uses the same test, so the offer shown
    // matches what the button does.
    bool short_ = h->permData->gold < h->upgradeManager->fuelPrice;
    show(fuelAdArea, short_);
    show(fuelGoldArea, !short_);
}

void GameButtonManager::inGameRewardedGasButton() {
    GlobalVariables& h = hub();
    UpgradeManager& u = *h.upgradeManager;
    if (h.permData->gold < u.fuelPrice) {
        if (h.adManager->isRewardedReady()) logEvent(scene(), "rewarded_main_gas");
        h.adManager->showRewarded(AdManager::REWARD_IN_GAME_GAS);
        // Nothing is charged or filled on this path; inGameGasButtonAds is the counterpart that
        // fills without taking gold.
        return;
    }
    h.soundManager->playReward();
    h.goldManager->decreaseGold(u.fuelPrice);
    u.fillFuelByAdOneLevel();
    // Checked again after the charge, because the gold left may no longer cover another fill and
    // the offer must then change to the video.
    checkInGameGasButton();
    u.init();
}

void GameButtonManager::inGameGasButtonAds() {
    GlobalVariables& h = hub();
    h.soundManager->playReward();
    h.upgradeManager->fillFuelByAdOneLevel();
    checkInGameGasButton();
    h.upgradeManager->init();
}

void GameButtonManager::openBoosterBuyPanel() {
    try {
        // A popup from an earlier attempt is still active after its animation, so both are put
        // away before the shop opens.
        hide(notenoughGold);
        hide(notenoughGoldMenu);
        show(boosterBuyArea);
    } catch (const std::exception& e) {
        engine::log(std::string("Err: ") + e.what());
    }
}

void GameButtonManager::closeBoosterBuyPanel() {
    hide(notenoughGold);
    hide(notenoughGoldMenu);
    hide(boosterBuyArea);
}

bool GameButtonManager::payForPack(ObjRef shortPopup) {
    GlobalVariables& h = hub();
    // Gold equal to the price is accepted: at the default 6000, a balance of 5999 is refused and
    // 6000 passes. A true result means the gold has been taken, so the caller must then grant the
    // pack.
    if (h.permData->gold < packPrice) {
        engine::log("NOT ENOUGH");
        // Made active first, since the scaling alone would not make a hidden popup visible.
        show(shortPopup);
        appearAndDisappear(shortPopup, kShortPopupSeconds);
        return false;
    }
    h.soundManager->playReward();
    h.goldManager->decreaseGold(packPrice);
    return true;
}

void GameButtonManager::buyMustaWithGold() {
    // When the gold is short the shop stays open, so the popup can be seen and the player can
    // choose again.
    if (!payForPack(notenoughGold)) return;
    hub().boosterManager->activateInGameMusta(packUses);
    closeBoosterBuyPanel();
}

void GameButtonManager::buySpearWithGold() {
    if (!payForPack(notenoughGold)) return;
    hub().boosterManager->activateInGameSpear(packUses);
    closeBoosterBuyPanel();
}

void GameButtonManager::buyMustaWithGoldFromMenu() {
    if (!payForPack(notenoughGoldMenu)) return;
    // The menu purchase uses activateMusta instead of the in-game call, its own popup and its own
    // shop panel; the price and the number of uses are shared with the in-game shop.
    hub().boosterManager->activateMusta(packUses);
    closePurchaseArea();
}

void GameButtonManager::buySpearWithGoldFromMenu() {
    if (!payForPack(notenoughGoldMenu)) return;
    hub().boosterManager->activatesingleSpear(packUses);
    closePurchaseArea();
}

void GameButtonManager::closePurchaseArea() {
    hide(purchaseArea);
}

void GameButtonManager::closeNoMoreBoosters(ObjRef obj) {
    hide(obj);
}

}  // namespace tumbrix
