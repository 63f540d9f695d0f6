#include "core/global_variables.h"

#include <algorithm>
#include <cctype>

#include "ads/ad_manager.h"
#include "ads/event_controller.h"
#include "ads/social_events_manager.h"
#include "combat/agression_manager.h"
#include "combat/armor_manager.h"
#include "combat/player_control.h"
#include "combat/protector_manager.h"
#include "combat/wow_manager.h"
#include "core/perm_data.h"
#include "core/visibility.h"
#include "device/haptic_pulse.h"
#include "device/local_notification_manager.h"
#include "device/sound_manager.h"
#include "economy/booster_manager.h"
#include "economy/booster_mission_manager.h"
#include "economy/fuel_recover_manager.h"
#include "economy/gift_manager.h"
#include "economy/gold_manager.h"
#include "economy/reward_button_manager.h"
#include "economy/score_manager.h"
#include "economy/skin_manager.h"
#include "economy/upgrade_manager.h"
#include "levels/building_manager.h"
#include "levels/collectable_manager.h"
#include "levels/color_manager.h"
#include "levels/level_generator.h"
#include "levels/mid_task_manager.h"
#include "online/internet_manager.h"
#include "online/network_manager.h"
#include "online/rank_manager.h"
#include "online/remote_config_manager.h"
#include "online/remote_data_manager.h"
#include "platform/base/log.h"
#include "platform/input/camera.h"
#include "platform/render/trail_renderer.h"
#include "platform/scene/scene.h"
#include "platform/services/analytics.h"
#include "platform/widgets/text.h"
#include "playfield/area_manager.h"
#include "ui/dialog_queue.h"
#include "ui/game_button_manager.h"
#include "ui/progress_manager.h"
#include "ui/tutorial_manager.h"

namespace tumbrix {

using engine::log;
using engine::ObjRef;
using engine::Routine;

GlobalVariables* GlobalVariables::instance = nullptr;

namespace {
void setText(const ObjRef& o, const std::string& text) {
    if (!o) return;
    if (auto* t = o->getComponent<engine::Text>()) t->setText(text);
}
std::string trim(const std::string& s) {
    size_t a = 0, b = s.size();
    while (a < b && std::isspace(static_cast<unsigned char>(s[a]))) ++a;
    while (b > a && std::isspace(static_cast<unsigned char>(s[b - 1]))) --b;
    return s.substr(a, b - a);
}
}  // namespace

// ---- singleton rule and start sequence ----

void GlobalVariables::awake() {
    // A second hub removes itself while the first one's object is alive. The obj() test lets a new
    // hub take over when the pointer is still set but its object is gone.
    if (instance && instance != this && instance->obj()) {
        gameObject().destroy();
        return;
    }
    instance = this;
    // A rejected duplicate leaves this false, which keeps its start and onDestroy from touching
    // the live hub.
    ownsInstance_ = true;
}

void GlobalVariables::onDestroy() {
    // Both tests are needed: a duplicate being destroyed must leave the pointer alone, and so must
    // an old owner that has already been replaced.
    if (ownsInstance_ && instance == this) instance = nullptr;
}

void GlobalVariables::start() {
    if (!ownsInstance_) return;
    startSequence();
}

// Without a RemoteDataManager each value reads as 0, so remoteOn switches count as off and numeric
// settings become 0.
int GlobalVariables::remote(const std::string& key) const {
    return remoteDataManager ? remoteDataManager->getData(key) : 0;
}

void GlobalVariables::startSequence() {
    engine::GameObject& hub = gameObject();
    // Clear what a previous run may have left.
    destroyBonusItem();
    rateBackMenushown = 0;
    // Scene references the level start needs.
    colorManager = hub.getComponent<ColorManager>();
    startPoint = scene().findIncludingInactive("startpoint");
    camstartPoint = scene().findIncludingInactive("camstartpoint");
    // Camera limits and level-end state back to their starting values.
    checkpointY = firstBottom ? firstBottom->position().y : -500;
    levelUpY = 10;
    carklevelfreqVal = 5;
    camlock = false;
    resetable = false;
    show(victoryAnim, false);
    // Every manager on the hub object; the game reaches them through these fields.
#define TUMBRIX_LOOK_UP_MANAGER(Class, field) field = hub.getComponent<Class>();
    TUMBRIX_HUB_MANAGERS(TUMBRIX_LOOK_UP_MANAGER)
#undef TUMBRIX_LOOK_UP_MANAGER
    if (remoteDataManager)
        remoteDataManager->printLog = [this](const std::string& s) { printLog(s); };
    // Only the start panel shows until the session is ready.
    show(gameButtonManager->skinPanel, false);
    show(gameButtonManager->newSkinPanel, false);
    show(gameButtonManager->startPanel, true);
    // Load the stored record and count this session.
    permData->init();
    permData->increaseAndSaveSessionStarted(1);
    // Gold, hi-score and skin from the record.
    goldManager->refreshGoldText();
    scoreManager->refreshHiScoreText();
    skinManager->initSkin();
    // The main menu, with the first statue up.
    show(menuPanel, true);
    show(statue1, true);
    show(statue2, false);
    // Build the saved level's arena.
    level = permData->savedLevel;
    prepareArea(level);
    // startProcess chooses between the tutorial and the normal start.
    levelGenerator->init(level);
    adManager->init();
    startProcess();
    boosterManager->init();
    // Every player has a nick: "Player" until one is entered; then send the hi-score.
    try {
        std::string nick = trim(permData->nick);
        if (nick.empty()) {
            permData->setNick("Player");
            log("***Nick Yok. Player olarak isleniyor..");
        } else if (nick.find("Player") != std::string::npos) {
            log("***Nick player durumda. Degistirilebilir");
        } else {
            permData->setNickEntered();
            log("***Nick VAR ve Player icermiyor. Nick girildi olarak isaretleniyor");
        }
        rankManager->saveHiScore(permData->hiscore);
    } catch (const std::exception& e) {
        log(std::string("CheckMainRank Err: ") + e.what());
    }
    // A stored rate-us answer keeps that popup away.
    permData->rateUsClicked = permData->rateus == 1;
    // The sound and vibration buttons show the stored settings.
    show(gameButtonManager->vibrationOff, permData->vibration == 0);
    show(gameButtonManager->soundsOff, permData->sound == 0);
    // One buzz at start-up, unless vibration is switched off.
    hapticPulse(scene());
    // Upgrades and collectables read the record loaded above.
    show(awardPanel, false);
    upgradeManager->init();
    collectableManager->init();
}

void GlobalVariables::startProcess() {
    // A count of 1 or less leads to the tutorial, and from 2 on the player goes straight to the
    // menu. Both paths end in afterWaitPorcesses once the ad wait is over.
    if (permData->sessionStart > 1) {
        startNormal();
        return;
    }
    adManager->hideBanner();
    try {
        if (auto* a = scene().services().analytics) a->logEvent("tutorial_started");
    } catch (const std::exception& e) {
        log(std::string("***Level Log Err:") + e.what());
    }
    startTutorial();
}

void GlobalVariables::startNormal() {
    // Marks the start of the ad wait. diff is brought back to about zero here because the
    // routine's first check reads it before measuring anything itself.
    dTime = time().now();
    diff = time().now() - dTime;
    show(gameButtonManager->startPanel, false);
    show(preparing, true);
    startRoutine(waitAndStartNormal());
}

void GlobalVariables::startTutorial() {
    // Same timing reset as in startNormal, for the tutorial's own wait.
    dTime = time().now();
    diff = time().now() - dTime;
    show(environmentPanel, false);
    show(startMenu, false);
    show(gameButtonManager->startPanel, false);
    show(preparing, true);
    startRoutine(waitAndStartTutorial());
}

// True when both ad kinds have answered or the wait has lasted `limitSeconds`.
bool GlobalVariables::waitFinished(double limitSeconds) {
    // Zero means no answer yet, so a non-zero value of either kind counts as answered. Both kinds
    // are needed; one alone still runs to the time limit.
    bool answered = adManager->interstitialReady != 0 && adManager->bannerReady != 0;
    return answered || diff.count() >= limitSeconds;
}

Routine GlobalVariables::waitAndStartNormal() {
    bool first = true;
    for (;;) {
        // The first pass uses the diff that startNormal has just set; later passes measure again,
        // once a frame.
        if (!first) diff = time().now() - dTime;
        first = false;
        // Leaves without waiting a frame when both ads have already answered; otherwise the
        // preparing screen stays for at most about 4.5 seconds.
        if (waitFinished(4.5)) break;
        co_await engine::nextFrame();
    }
    show(gameButtonManager->startPanel, true);
    show(preparing, false);
    show(environmentPanel, true);
    show(tutorialPanel, false);
    show(startMenu, true);
    show(tutorialManager->tutorialBlock, false);
    // Comes last because it reads the remote values, which have had the length of the wait to
    // arrive, and because it changes the menu objects shown above.
    afterWaitPorcesses();
}

Routine GlobalVariables::waitAndStartTutorial() {
    bool first = true;
    for (;;) {
        if (!first) diff = time().now() - dTime;
        first = false;
        // A dialog that opened meanwhile (the privacy question) is answered first.
        if (waitFinished(5.0) && !DialogQueue::dialogsOpen()) break;
        co_await engine::nextFrame();
    }
    tutorialManager->initTutorial();
    show(tutorialPanel, true);
    show(gameButtonManager->infoCanvas, true);
    show(player, true);
    show(preparing, false);
    afterWaitPorcesses();
}

void GlobalVariables::afterWaitPorcesses() {
    // An exception caught by this outer block skips the switches that follow it. The inner blocks
    // confine a failure to their own step, so a bad price table, for example, doesn't stop the
    // later settings.
    try {
        // The ad wait is over and remote values are in: apply each switch in turn.
        buildingManager->init();
        // From here on levelEndBooster refers to the second panel, and the booster methods below
        // work on whichever one is set.
        if (remoteOn("freeboosteron")) levelEndBooster = levelEndBooster2;
        if (remoteOn("timeevent")) eventController->startRoutine(eventController->timerProcess());
        eventController->appStartEvent();
        bool colourful = remoteOn("renklimenu");
        show(menuButton1, colourful);
        show(menuButton2, !colourful);
        // The level end whose wheel comes with a booster.
        if (remoteOn("spinnerwithbooster"))
            levelGenerator->levelCompPanel = levelGenerator->levelCompPanel2;
        // A rewarded-video start in place of the plain start button.
        bool gasMenu = remoteOn("gasrewardedmenu");
        show(normalStartButton, !gasMenu);
        show(mainRewardButtonArea, gasMenu);
        show(tapToStartButton, gasMenu);
        // Forget the stored ad completion counts.
        try {
            adManager->resetPermanent();
        } catch (const std::exception& e) {
            log(e.what());
        }
        // Difficulty switches the ball, the generator and the enemies read.
        easyFirst5On = remoteOn("easyFirst5");
        easy4 = remoteOn("easy4");
        easypackV1 = remoteOn("easypackV1");
        reviveOn = remoteOn("revive");
        nohardafter20on = remoteOn("nohardafter20");
        // The retry panel that offers a booster.
        if (remoteOn("failbooster")) {
            // The hub and the level generator each hold their own reference to the retry panel, so
            // both must be replaced together.
            retryPanel = retryPanel2;
            levelGenerator->retryPanel = retryPanel2;
        }
        // Interstitial spacing in seconds, and the first level that shows one.
        permData->adFreqInSec = remote("intfreq");
        permData->startAdLevel = remote("intStart");
        agressionManager->startAgressionBar();
        // New or old upgrade menu layout.
        if (remoteOn("newmenu"))
            upgradeManager->setNew();
        else
            upgradeManager->setOld();
        upgradeManager->initGUI();
        // This flag, like popupcontrolOn, startbuttonbarOn and giftpackOn below, is raised here
        // but not lowered when its switch is off, unlike the flags assigned directly from
        // remoteOn.
        if (remoteOn("mixedLevelsAfter20")) mixedLevelsAfter20 = true;
        // Armor prices for armor levels 2 to 14.
        try {
            for (int i = 0; i <= 12; ++i) {
                // Index 0 reads "armorlvl2" and index 12 reads "armorlvl14". A negative remote
                // price becomes 0.
                int price = std::max(0, remote("armorlvl" + std::to_string(i + 2)));
                // at() throws when a table has fewer than 13 entries; the loop then stops, and the
                // prices already written stay.
                armorManager->armors.at(size_t(i)).price = price;
                armorManager->armorsNew.at(size_t(i)).price = price;
            }
            // Drawn a second time so that the menu shows the prices just stored.
            upgradeManager->initGUI();
        } catch (const std::exception& e) {
            log(e.what());
        }
        // How often the rank panel shows at level end (see GiftManager).
        try {
            rankRange = remote("rankRange");
        } catch (const std::exception& e) {
            log(e.what());
        }
        // Unlock level and price of skins 1 to 17.
        try {
            for (int id = 1; id <= 17; ++id) {
                // The remote keys count one higher than the skin id: id 1 reads "skinlvl2n" for
                // its unlock level and "skinlvl2price" for its price, and id 17 reads the keys
                // with 18.
                std::string n = std::to_string(id + 1);
                skinManager->setUnlockLevel(id, remote("skinlvl" + n + "n"));
                skinManager->setPrice(id, std::max(0, remote("skinlvl" + n + "price")));
            }
        } catch (const std::exception& e) {
            log(e.what());
        }
        if (remoteOn("halffuel")) {
            upgradeManager->fuelPrice = 500;
            upgradeManager->initGUI();
        } else {
            upgradeManager->fuelPrice = 1000;
        }
        // The building reward panel that comes with a booster.
        if (remoteOn("castlebooster")) buildingManager->rewardPanel = buildingManager->rewardPanel2;
        // The rank panel in place of the ordinary level end.
        if (remoteOn("rankatlevelend"))
            levelGenerator->levelCompPanel3 = levelGenerator->levelCompPanel4;
        // Every how many levels the wheel level end comes round.
        carklevelfreqVal = remote("carklevelfreq");
        if (remoteOn("popupcontrol")) popupcontrolOn = true;
        if (remoteOn("startbuttonbarv2")) startbuttonbarOn = true;
        // Gift packs take the place of the building rewards.
        if (remoteOn("giftpack2")) {
            giftpackOn = true;
            // Placed after the "castlebooster" switch on purpose of order: when both are on, the
            // gift pack panel is the one that remains.
            buildingManager->rewardPanel = giftPackPanel;
            buildingManager->initNew();
        }
        // Skin mode: the level end with skin progress, and the in-game skin button.
        if (remoteOn("skinmode")) {
            // Replaces whatever "rankatlevelend" chose above, so skin mode wins when both switches
            // are on.
            levelGenerator->levelCompPanel3 = levelGenerator->levelCompPanel3plus;
            show(gameButtonManager->inGameSkinButton, true);
        } else {
            show(gameButtonManager->inGameSkinButton, false);
        }
        show(gameButtonManager->inGameSpinnerButton, remoteOn("spinonmenu"));
        skinManager->setSkinMenuGoldText(remote("skinmenureward"));
        maintutorialOn = remoteOn("mainTutorial");
        // Fuel price last, then the upgrade panel from the final values.
        upgradeManager->setFuelPrice(std::max(0, remote("fuelPriceVal")));
        upgradeManager->init();
    } catch (const std::exception& e) {
        log(e.what());
    }
}

void GlobalVariables::afterLevelBegin() {
    gameButtonManager->showLevelStartBar();
    skinManager->checkAndShowSkinEarnPanel();
}

Routine GlobalVariables::WaitAndDo(float t, std::function<void()> call) {
    co_await engine::wait(t);
    // An empty function is allowed and makes this a plain wait.
    if (call) call();
}

// The debug-log hook of the remote values: their text is not kept.
void GlobalVariables::printLog(const std::string&) {}

// ---- level lifecycle ----

void GlobalVariables::prepareArea(int targetLevel) {
    // The ball is optional here; without one the arena is still rebuilt.
    PlayerControl* ball = player ? player->getComponent<PlayerControl>() : nullptr;
    if (ball) ball->resetLife();
    // Reopens the guards in showRetryPanel and showLevelEndPanel, which act only in this state.
    // Without it the new run could neither fail nor finish.
    currentState = STATE_GAMING;
    level = targetLevel;
    show(victoryAnim, false);
    statueActivator(targetLevel);
    // No level-end or restart panel left over.
    show(levelGenerator->levelCompPanel, false);
    show(levelGenerator->levelCompPanel3, false);
    show(levelGenerator->levelCompPanel3plus, false);
    show(levelGenerator->levelCompPanel4, false);
    show(levelGenerator->restartPanel, false);
    setText(levelText, std::to_string(targetLevel));
    setText(progressBarText, "关卡 " + std::to_string(targetLevel));
    boosterManager->setBoosterProgressBarLevelText(targetLevel);
    // Replace the old arena with the new level's, from the start point.
    levelGenerator->destroyAreas();
    resetPosition();
    levelGenerator->init(targetLevel);
    scoreManager->refreshAndStartBonusTimer();
    try {
        socialEventsManager->LogLevelStartedEvent(std::to_string(level));
    } catch (const std::exception& e) {
        log(std::string("Social Event Err: ") + e.what());
    }
    camlock = false;
    gameButtonManager->showBoosterButton();
    gameButtonManager->showFuelGButton();
    // After the tutorial's block point the ball starts in line with it.
    if (player && tutorialManager->onTutorialAfterBlockPoint) {
        engine::Vec3 p = player->position();
        // Only x is taken from the block point, since resetPosition has already set the height.
        // The trail is cleared afterwards so that it doesn't draw a streak along the jump.
        p.x = tutorialManager->onTutorialAfterBlockPoint->position().x;
        player->setPosition(p);
        if (auto* trail = player->getComponent<engine::TrailRenderer>()) trail->clear();
    }
}

void GlobalVariables::statueActivator(int targetLevel) {
    int t = targetLevel;
    // Levels 3 and 9 swap statues: level 3 shows index 8 and level 9 shows index 2. Other levels
    // use their number minus one.
    if (t == 3)
        t = 9;
    else if (t == 9)
        t = 3;
    for (size_t i = 0; i < statues.size(); ++i) show(statues[i], t == int(i) + 1);
    // From level 14 on the statue at index 13 is kept up, so level 20, for instance, still has one
    // even with a list of 14.
    if (t >= 14 && statues.size() > 13) show(statues[13], true);
}

void GlobalVariables::resetPosition() {
    checkpointY = -500;
    levelUpY = 100;
    engine::Vec3 start = startPoint ? startPoint->position() : engine::Vec3{};
    if (engine::Camera* cam = scene().mainCamera()) {
        // The camera keeps its own z, because taking the start point's depth would change its
        // distance from the play field.
        engine::Vec3 c = cam->gameObject().position();
        cam->gameObject().setPosition(engine::Vec3{start.x, start.y, c.z});
    }
    if (player) {
        engine::Vec3 p = player->position();
        // The ball keeps its x and only returns to the starting height; prepareArea may then
        // change x after the tutorial.
        player->setPosition(engine::Vec3{p.x, start.y, p.z});
        if (auto* trail = player->getComponent<engine::TrailRenderer>()) trail->clear();
    }
    // The pursuer's trail is cosmetic, so an exception here is logged and the level start carries
    // on.
    try {
        ObjRef dragon = agressionManager->agressionPrefab->find("dragon");
        if (auto* trail = dragon->getComponent<engine::TrailRenderer>()) trail->clear();
    } catch (const std::exception& e) {
        log(std::string("resetPosition: ") + e.what());
    }
}

void GlobalVariables::resetLevelUpY() {
    // Stays at 5000 until resetPosition puts it back to 100 for the next level or retry.
    levelUpY = 5000;
}

void GlobalVariables::checkUpperLockForCurrentArea() {
    try {
        // An area without an AreaManager is passed over, and an exception is dropped without a log
        // entry.
        if (auto* area = currentArea->getComponent<AreaManager>()) area->checkUpperLock();
    } catch (const std::exception&) {
    }
}

bool GlobalVariables::startPanelShowing() const {
    // Tests the manager first, so this also works before the managers have been looked up.
    return gameButtonManager && showing(gameButtonManager->startPanel);
}

void GlobalVariables::hideOverlayChildren() {
    if (!gameui) return;
    for (const char* name : {"progressarea", "goup", "boosterprogress"})
        show(gameui->find(name), false);
}

void GlobalVariables::showRetryPanel() {
    // Lets one failure through per run: the state changes at once, before the delay, so further
    // hits during that second don't add gold or start a second routine.
    if (currentState != STATE_GAMING || levelEndShown) return;
    currentState = STATE_GAME_OVER;
    goldManager->increaseGold(10);
    startRoutine(waitAndshowRetryPanelAction());
}

Routine GlobalVariables::waitAndshowRetryPanelAction() {
    co_await engine::wait(1);
    runShowRetryPanel();
}

void GlobalVariables::runShowRetryPanel() {
    if (startPanelShowing()) return;
    // Stop the aggression bar and reset the reward buttons.
    agressionManager->resetData();
    agressionManager->stopCountdown();
    rewardButtonManager->initAreas();
    hideOverlayChildren();
    scoreManager->stopBonusTimer();
    // The revive offer once more than 55% of the enemies are down.
    float total = levelGenerator->totalEnemy;
    bool revive = reviveOn && total > 0 && (total - levelGenerator->enemyLeft) / total > 0.55f;
    ObjRef panel = revive ? levelGenerator->retryPanel3 : retryPanel;
    try {
        socialEventsManager->LogLevelFailedEvent(std::to_string(level));
        // A completed collection set comes up before the retry panel, which leads back
        // into play.
        collectableManager->checkCompletedAction();
    } catch (const std::exception& e) {
        log(std::string("Level Failed Err: ") + e.what());
    }
    DialogQueue::openDialog(panel);
}

void GlobalVariables::showLevelEndPanel() {
    if (currentState != STATE_GAMING || levelEndShown) return;
    setText(earnText, std::to_string(upgradeManager->getLevelEndEarn()));
    // Freeze the camera; the state change keeps a second end or a retry out.
    camlock = true;
    levelEndShown = true;
    show(victoryAnim, true);
    currentState = STATE_LEVEL_FINISHED;
    // A cleared level counts toward a running booster mission.
    if (boosterMissionManager) boosterMissionManager->applyBoosterLevel();
    // The panels follow a second later, after the victory sound.
    startRoutine(waitAndRunLevelEndAction());
    agressionManager->stopCountdown();
}

Routine GlobalVariables::waitAndRunLevelEndAction() {
    soundManager->playVictory();
    co_await engine::wait(1);
    runLevelEndAction();
}

void GlobalVariables::runLevelEndAction() {
    if (startPanelShowing()) return;
    collectableManager->checkCompletedAction();
    show(goldButton, true);
    show(shieldButton, false);
    scoreManager->stopBonusTimer();
    hideOverlayChildren();
    // Score plus the time bonus goes to the hi-score.
    scoreManager->addAndupdateHiScore(permData->score + scoreManager->bonus);
    // Pick the level end: a booster offer on alternate levels, or with "quicklevelpass"
    // the ordinary panel except on the wheel's levels.
    int f = remote("freeboosteron");
    int s = permData->savedLevel;
    bool boosterTest = (f == 1 && s >= 5 && s % 2 != 0) || (f != 1 && levelEndcounter % 2 != 0);
    if (remote("quicklevelpass") == 1) {
        int n = giftpackOn ? s : s + 1;
        if (carklevelfreqVal == 0 || n % carklevelfreqVal != 0) {
            DialogQueue::openDialog(levelGenerator->levelCompPanel3);
        } else if (s % 2 != 0 || giftpackOn) {
            DialogQueue::openDialog(levelGenerator->levelCompPanel);
        } else {
            boosterPanelAction(f);
        }
    } else if (boosterTest) {
        boosterPanelAction(f);
    } else {
        DialogQueue::openDialog(levelGenerator->levelCompPanel);
    }
    levelEndcounter += 1;
    try {
        socialEventsManager->LogLevelCompleteEvent(std::to_string(level));
    } catch (const std::exception& e) {
        log(std::string("Level Complete Err: ") + e.what());
    }
}

void GlobalVariables::nextLevel() {
    destroyBonusItem();
    // Unfreeze the camera and bring the ball back for the new level.
    camlock = false;
    // Must be cleared before play resumes, or both end guards would reject the new level's result.
    levelEndShown = false;
    scoreManager->resetScore();
    show(player, true);
    // Past the last level play wraps to level 1; the saved level stays.
    if (level < maxLevel) {
        level += 1;
        permData->setSavedLevel(level);
    } else {
        level = 1;
    }
    try {
        eventController->trackLevel(level);
        if (auto* a = scene().services().analytics) a->logEvent("level_" + std::to_string(level));
    } catch (const std::exception& e) {
        log(std::string("***Level Log Err:") + e.what());
    }
    // Reached even if the analytics calls above throw, since their failure is caught and logged.
    prepareArea(level);
    afterLevelBegin();
}

void GlobalVariables::retry() {
    try {
        showBonus();
        if (auto* a = scene().services().analytics)
            a->logEvent("retry_lvl_" + std::to_string(level));
        socialEventsManager->LogLevelRestartEvent(std::to_string(level));
    } catch (const std::exception&) {
    }
    // Rebuilds the same level. levelEndShown needs no reset after a failure, because
    // showRetryPanel lets a failure through only while it is false. The score is not reset here as
    // it is in nextLevel.
    prepareArea(level);
}

void GlobalVariables::backToMenu() {
    collectableManager->checkCompletedAction();
    // Nothing of the play screen stays over the menu.
    if (gameButtonManager) show(gameButtonManager->infoCanvas, false);
    show(player, false);
    show(startMenu, true);
    show(environmentPanel, true);
    show(tutorialPanel, false);
}

void GlobalVariables::backToMenuAndStopMusic() {
    soundManager->fadeOutMusic();
    backToMenu();
}

void GlobalVariables::shakeCam() {
    // With a magnitude of 0.2 and random factors of up to half, the camera moves at most 0.1 units
    // along each axis for 0.15 seconds.
    startRoutine(ShakeNow(0.15f, 0.2f));
}

Routine GlobalVariables::ShakeNow(float duration, float magnitude) {
    engine::Camera* cam = scene().mainCamera();
    if (!cam) co_return;
    ObjRef camObj = cam->obj();
    // Each offset is measured from this stored position, so the random steps don't add up to a
    // drift, and the last line can put the camera back exactly.
    engine::Vec3 p = camObj->position();
    float elapsed = 0;
    while (elapsed < duration) {
        float a = random().range(-0.5f, 0.5f);
        float b = random().range(-0.5f, 0.5f);
        // Checked on each pass because the camera object may be destroyed while the routine waits
        // for the next frame.
        if (!camObj) co_return;
        camObj->setPosition(engine::Vec3{p.x + a * magnitude, p.y + b * magnitude, p.z});
        elapsed += time().deltaTime();
        co_await engine::nextFrame();
    }
    if (camObj) camObj->setPosition(p);
}

// ---- rate-us popup ----

bool GlobalVariables::rateUsLevel() {
    int s = permData->savedLevel;
    for (const char* key : {"rateus1", "rateus2", "rateus3"})
        if (remote(key) == s) return true;
    return false;
}

void GlobalVariables::rateUsPopup() {
    rateUsPopup(rateUsLevel());
}

void GlobalVariables::rateUsPopup(bool showIt) {
    if (showIt && !permData->rateUsClicked) DialogQueue::openDialog(gameButtonManager->rateUsPanel);
}

// ---- level-end rewards and the bonus item ----

namespace {
// Shares its index with kBoosterRewards below: the picture at a position must match the reward at
// the same position, because boosterPanelAction uses one index for both.
constexpr const char* kBoosterPictures[4] = {"musta", "twinspear", "protector", "protector2"};
constexpr int kBoosterRewards[4] = {
    AdManager::REWARD_LEVEL_END_MUSTA, AdManager::REWARD_LEVEL_END_TWINSP,
    AdManager::REWARD_LEVEL_END_PROTECTOR, AdManager::REWARD_LEVEL_END_PROTECTOR2};
// The fixed offer of a level, or -1 when it is drawn.
int fixedBooster(int savedLevel, const int (&levels)[4]) {
    // The position of the level in the list is itself the booster index, so reordering a list
    // changes which booster a level offers.
    for (int k = 0; k < 4; ++k)
        if (levels[k] == savedLevel) return k;
    return -1;
}
}  // namespace

int GlobalVariables::chooseLevelEndBooster(int f, int s) {
    // This draw stands for levels below 5 that have no fixed offer; it covers a narrower range
    // than the one used from level 5 on.
    int k = random().range(0, 2);
    try {
        static constexpr int kFree[4] = {5, 7, 9, 11};
        static constexpr int kPaid[4] = {2, 4, 6, 8};
        // With f = 1, saved level 9 is third in kFree and gives index 2, the protector. With
        // another f, level 4 is second in kPaid and gives index 1, the twin spear.
        int fixed = fixedBooster(s, f == 1 ? kFree : kPaid);
        if (fixed >= 0)
            k = fixed;
        else if (s >= 5)
            k = random().range(0, 4);
    } catch (const std::exception& e) {
        log(std::string("boosterPanelAction: ") + e.what());
    }
    return k;
}

void GlobalVariables::boosterPanelAction(int f) {
    int s = permData->savedLevel;
    int k = chooseLevelEndBooster(f, s);
    ObjRef buttons = levelEndBooster->child(0);
    if (remoteOn("freeboosteron")) {
        show(buttons->find("claim2"), s == 5);
        show(buttons->find("claim"), s != 5);
    }
    DialogQueue::openDialog(levelEndBooster);
    currentRewardLevelEnd = kBoosterRewards[k];
    ObjRef pictures = buttons->child(0);
    for (int i = 0; i < 4; ++i) show(pictures->find(kBoosterPictures[i]), i == k);
}

void GlobalVariables::logRewardEvent() {
    try {
        if (auto* a = scene().services().analytics) a->logEvent("rewarded_panel_booster");
    } catch (const std::exception&) {
    }
}

void GlobalVariables::claimLevelEndBooster() {
    logRewardEvent();
    log("***REWARDED_BOOSTER");
    // The booster is not granted here; that happens in claimLevelEndBoosterAfterReward.
    adManager->showRewarded(currentRewardLevelEnd);
}

void GlobalVariables::claimLevelEndBoosterAfterReward() {
    // The same reward serves two places, and a visible retry panel tells that the claim came from
    // a failed run.
    claimLevelEndBoosterAfterReward(showing(retryPanel));
}

void GlobalVariables::grantLevelEndBooster(int uses, bool fuelToo) {
    // Grants what currentRewardLevelEnd names, whatever panel set it. An unknown value, including
    // one left at its initial setting that matches no case, grants nothing.
    switch (currentRewardLevelEnd) {
        case AdManager::REWARD_LEVEL_END_MUSTA:
            boosterManager->activateMustaNoStart(uses);
            break;
        case AdManager::REWARD_LEVEL_END_TWINSP:
            boosterManager->activateTwSpearNoStart(uses);
            break;
        case AdManager::REWARD_LEVEL_END_PROTECTOR:
            boosterManager->activateProtectorNoStart(uses);
            break;
        case AdManager::REWARD_LEVEL_END_PROTECTOR2:
            boosterManager->activateProtector2NoStart(uses);
            break;
        case AdManager::REWARD_LEVEL_END_GAS:
            // Fuel is filled rather than counted, so uses has no effect here, and the free claim
            // passes false to leave it out.
            if (fuelToo) {
                soundManager->playReward();
                upgradeManager->fillFuelByAd();
            }
            break;
        default:
            break;
    }
}

void GlobalVariables::claimLevelEndBoosterAfterReward(bool isRetry) {
    show(levelEndBooster, false);
    // Five uses with the free booster switch on, otherwise one.
    grantLevelEndBooster(remoteOn("freeboosteron") ? 5 : 1, true);
    if (isRetry)
        gameButtonManager->retryWithNoAds();
    else
        giftManager->showGiftWithGold();
}

void GlobalVariables::claimLevelEndBoosterFree() {
    show(levelEndBooster, false);
    // Five uses without an ad. The flow then continues to the gift, as it does after a watched ad
    // on a finished level.
    grantLevelEndBooster(5, false);
    giftManager->showGiftWithGold();
}

void GlobalVariables::noThanksLevelEndBooster() {
    show(levelEndBooster, false);
    // Nothing is granted; the declined panel is handed to the gift manager, unlike in the claim
    // paths.
    giftManager->showGiftWithGold(levelEndBooster);
}

void GlobalVariables::openLevelEndGiftPanel() {
    // Puts the pack into its closed state: box and buttons visible, prizes hidden.
    // claimLevelEndGiftPackAfterReward later reverses this for the prize drawn.
    for (const ObjRef& o : {giftPackPanel, giftPackloseitButton, giftPackOpenButton, giftPackImage})
        show(o, true);
    for (const ObjRef& o :
         {giftPackGold, giftPackMusta, giftPacktwinspear, giftPackProtector, giftPackProtector2})
        show(o, false);
}

void GlobalVariables::claimLevelEndGiftPack() {
    log("***REWARDED_BOOSTER");
    // Returns before the buttons are hidden, so without a ready ad the player can still try again
    // or decline.
    if (!adManager->isRewardedReady()) return;
    try {
        if (auto* a = scene().services().analytics) a->logEvent("rewarded_panel_levelend_gift");
    } catch (const std::exception&) {
    }
    show(giftPackloseitButton, false);
    show(giftPackOpenButton, false);
    adManager->showRewarded(AdManager::REWARD_TYPE_LEVELENDGIFTPACK);
}

void GlobalVariables::claimLevelEndGiftPackAfterReward() {
    // The draw is made only after the ad: 0 gives 250 gold, 1 the musta, 2 the twin spear, and any
    // other value the protector. Each booster is good for one use.
    int r = random().range(0, 4);
    if (collectableManager->collectEffect2 && giftPackImage) {
        engine::Vec3 at = giftPackImage->position();
        scene().instantiate(collectableManager->collectEffect2, {at.x, at.y, 0}, 0);
    }
    soundManager->playReward();
    show(giftPackloseitButton, false);
    show(giftPackOpenButton, false);
    show(giftPackImage, false);
    switch (r) {
        case 0:
            show(giftPackGold, true);
            goldManager->increaseGold(250);
            break;
        case 1:
            show(giftPackMusta, true);
            boosterManager->activateMustaNoStart(1);
            break;
        case 2:
            show(giftPacktwinspear, true);
            boosterManager->activateTwSpearNoStart(1);
            break;
        default:
            show(giftPackProtector, true);
            boosterManager->activateProtectorNoStart(1);
            break;
    }
    // Leaves the prize visible for 1.2 seconds before the level end follows. showLevelEndPanel
    // still applies its own guard, so it does nothing if the run has been decided meanwhile.
    startRoutine(WaitAndDo(1.2f, [this] {
        show(giftPackPanel, false);
        show(buildingManager->rewardPanel, false);
        showLevelEndPanel();
    }));
}

bool GlobalVariables::inGameMustaRunning() const {
    return boosterManager && showing(boosterManager->inGamemusta);
}

void GlobalVariables::checkAndShowBonus() {
    bonusCount += 1;
    try {
        int t = random().range(9, 12);
        // The lowest draw is 9 and the count must exceed it, so no item appears before the tenth
        // call; at 13 any draw passes. While the musta runs the count keeps growing instead.
        if (t < bonusCount && !inGameMustaRunning()) showBonus();
    } catch (const std::exception&) {
    }
}

void GlobalVariables::showBonus() {
    bonusCount += 1;
    try {
        // Removing the previous item first keeps at most one in play, and it goes even when the
        // running musta prevents a new one.
        destroyBonusItem();
        if (inGameMustaRunning()) return;
        // The count restarts even if there is no prefab to create.
        bonusCount = 0;
        if (!bonusItemprefab) return;
        // Without a marked place the item appears at the origin; z is set to 0 in either case.
        engine::Vec3 at = bonusItemPlace ? bonusItemPlace->position() : engine::Vec3{};
        generatedBonusItem = scene().instantiate(bonusItemprefab, {at.x, at.y, 0}, 0);
    } catch (const std::exception&) {
    }
}

void GlobalVariables::destroyBonusItem() {
    try {
        // Callable when no item exists, as at start-up, because an empty reference is skipped.
        if (generatedBonusItem) generatedBonusItem->destroy();
    } catch (const std::exception&) {
    }
}

}  // namespace tumbrix
