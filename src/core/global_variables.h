/*
 * Gathers the game scene's state in one component that other code reaches through a static
 * pointer. The manager list is expanded twice here, first into forward declarations and later into
 * null pointer fields, so the header compiles without including a single manager header. Those
 * pointers are filled at start-up, so code that runs before then must not call through them. The
 * state fields are public and plain: writing one changes the value and triggers nothing else.
 */
#pragma once
// The hub: shared game state, references to every manager, start-up and the level lifecycle.

#include <chrono>
#include <functional>
#include <string>
#include <vector>

#include "platform/routine/routine.h"
#include "platform/routine/time.h"
#include "platform/scene/component.h"
#include "platform/scene/obj_ref.h"

#include "core/hub_managers.h"

namespace tumbrix {

// Turns X(PermData, permData) into `class PermData;` and ignores the field name. The declarations
// land inside tumbrix, so each manager has to be defined in that namespace. A source file that
// calls a manager's methods still needs that manager's own header.
#define TUMBRIX_DECLARE_MANAGER(Class, field) class Class;
TUMBRIX_HUB_MANAGERS(TUMBRIX_DECLARE_MANAGER)
#undef TUMBRIX_DECLARE_MANAGER

/// The one hub of the game scene; every manager sits on the same object.
class GlobalVariables : public engine::Component {
  public:
    // One pointer shared by the whole class. `hub()` dereferences it without a null check, so it
    // must be set before the first such call and stay valid until the last.
    static GlobalVariables* instance;

    // Game state and level.
    static constexpr int STATE_GAMING = 0;
    static constexpr int STATE_GAME_OVER = 1;
    static constexpr int STATE_LEVEL_FINISHED = 2;
    // A plain int, so the compiler accepts numbers outside the three states above. The initial 0
    // equals STATE_GAMING.
    int currentState = 0;
    int level = 1;
    int maxLevel = 9999;
    bool levelEndShown = false;
    int levelEndcounter = 0;
    int currentRewardLevelEnd = 0;
    int bonusCount = 0;
    int rateBackMenushown = 0;
    bool resetable = false;

    // Camera and play-field coordination.
    float checkpointY = -500;
    float levelUpY = 10;
    bool camlock = false;
    bool camlockUp = false;
    bool camlockDown = false;
    engine::ObjRef currentArea;
    engine::ObjRef startPoint;
    engine::ObjRef camstartPoint;
    engine::ObjRef firstBottom;
    engine::ObjRef firstCamBottom;
    engine::Vec3 offset{};
    float smoothSpeed = 0.12f;

    // Remote-feature flags and tuning values.
    bool easyFirst5On = false;
    bool easy4 = false;
    bool nohardafter20on = false;
    bool mixedLevelsAfter20 = false;
    bool easypackV1 = false;
    bool reviveOn = false;
    bool popupcontrolOn = false;
    bool startbuttonbarOn = false;
    bool giftpackOn = false;
    bool maintutorialOn = false;
    bool hardpackV1 = false;
    int carklevelfreqVal = 5;
    int rankRange = 10;

    // Managers on the hub's own object (looked up at start).
#define TUMBRIX_MANAGER_FIELD(Class, field) Class* field = nullptr;
    // X(PermData, permData) becomes `PermData* permData = nullptr;`. A raw pointer neither keeps
    // its manager alive nor turns null when that manager is destroyed.
    TUMBRIX_HUB_MANAGERS(TUMBRIX_MANAGER_FIELD)
#undef TUMBRIX_MANAGER_FIELD

    // Play field and effects (scene).
    engine::ObjRef player;
    engine::ObjRef goldPrefab;
    engine::ObjRef notEnoughGoldPrefab;
    engine::ObjRef flagEffect;
    engine::ObjRef injuryEffect;
    // Starts empty, so check the size before indexing.
    std::vector<engine::ObjRef> statues;
    engine::ObjRef statue1;
    engine::ObjRef statue2;
    engine::ObjRef victoryAnim;
    engine::ObjRef bonusItemPlace;
    engine::ObjRef bonusItemprefab;
    engine::ObjRef generatedBonusItem;

    // Interface (scene).
    engine::ObjRef gameui;
    engine::ObjRef levelStartBar;
    engine::ObjRef menuPanel;
    engine::ObjRef tutorialPanel;
    engine::ObjRef environmentPanel;
    engine::ObjRef gameAreaPanel;
    engine::ObjRef startMenu;
    engine::ObjRef retryPanel;
    engine::ObjRef retryPanel2;
    engine::ObjRef retryPanel3;
    engine::ObjRef scorePanel;
    engine::ObjRef awardPanel;
    engine::ObjRef goldButton;
    engine::ObjRef shieldButton;
    engine::ObjRef normalStartButton;
    engine::ObjRef tapToStartButton;
    engine::ObjRef mainRewardButtonArea;
    engine::ObjRef retryButton;
    engine::ObjRef retryWithShieldButton;
    engine::ObjRef menuButton1;
    engine::ObjRef menuButton2;
    engine::ObjRef goUpText;
    engine::ObjRef preparing;
    engine::ObjRef earnText;
    engine::ObjRef levelEndBooster;
    engine::ObjRef levelEndBooster2;
    engine::ObjRef giftPackPanel;
    engine::ObjRef giftPackloseitButton;
    engine::ObjRef giftPackOpenButton;
    engine::ObjRef giftPackImage;
    engine::ObjRef giftPackGold;
    engine::ObjRef giftPackMusta;
    engine::ObjRef giftPacktwinspear;
    engine::ObjRef giftPackProtector;
    engine::ObjRef giftPackProtector2;
    engine::ObjRef levelText;
    engine::ObjRef progressBarText;

    // Start-up timing.
    engine::WallTime dTime{};
    // Counts seconds as a double, so 1500 ms is held as 1.5 and can be compared directly with a
    // limit such as the one `waitFinished` takes.
    std::chrono::duration<double> diff{0};

    float val = 0;
    float x = 0;
    float y = 0;

    // Lifecycle hooks.
    void awake() override;
    void start() override;
    void onDestroy() override;

    // Start-up.
    void startProcess();
    void startNormal();
    void startTutorial();
    engine::Routine waitAndStartNormal();
    engine::Routine waitAndStartTutorial();
    void afterWaitPorcesses();
    void afterLevelBegin();
    int getLevel() const {
        return level;
    }
    // Stores the number unchanged, without comparing it with `maxLevel`. It rebuilds nothing:
    // `prepareArea` and `statueActivator` take their level as an argument.
    void setLevel(int l) {
        level = l;
    }
    /// Waits `time` seconds of game time, then runs `call` once. Start it on the hub.
    engine::Routine WaitAndDo(float time, std::function<void()> call);
    /// Debug-log hook; the text is dropped.
    void printLog(const std::string& log);

    // Level lifecycle.
    void prepareArea(int targetLevel);
    void statueActivator(int targetLevel);
    void resetPosition();
    void resetLevelUpY();
    void checkUpperLockForCurrentArea();
    void showRetryPanel();
    engine::Routine waitAndshowRetryPanelAction();
    void runShowRetryPanel();
    void showLevelEndPanel();
    engine::Routine waitAndRunLevelEndAction();
    void runLevelEndAction();
    void nextLevel();
    void retry();
    void backToMenu();
    void backToMenuAndStopMusic();
    void shakeCam();
    engine::Routine ShakeNow(float duration, float magnitude);

    // Level-end rewards and the bonus item.
    void boosterPanelAction(int freeboosteron);
    void claimLevelEndBooster();
    void claimLevelEndBoosterFree();
    void claimLevelEndBoosterAfterReward();
    // A separate overload, not a default argument. Giving `isRetry` a default would make a call
    // with no arguments ambiguous.
    void claimLevelEndBoosterAfterReward(bool isRetry);
    void noThanksLevelEndBooster();
    void openLevelEndGiftPanel();
    void claimLevelEndGiftPack();
    void claimLevelEndGiftPackAfterReward();
    void logRewardEvent();
    void checkAndShowBonus();
    void showBonus();
    void destroyBonusItem();

    // Rate-us popup.
    /// The stored level is one of the remote rate-us levels.
    bool rateUsLevel();
    void rateUsPopup();
    // With two overloads, taking the address of `rateUsPopup` for a callback needs a cast or a
    // typed target to pick one.
    void rateUsPopup(bool show);
    // The answer is a constant and reads no state, so it tells the caller nothing about whether
    // the popup is open.
    bool rateUsPopupBackButton() {
        return false;
    }

  private:
    void startSequence();
    void hideOverlayChildren();
    bool startPanelShowing() const;
    int remote(const std::string& key) const;
    // Exactly 1 counts as on; 0, 2 and -1 all read as off.
    bool remoteOn(const std::string& key) const {
        return remote(key) == 1;
    }
    bool waitFinished(double limitSeconds);
    int chooseLevelEndBooster(int freeboosteron, int savedLevel);
    void grantLevelEndBooster(int uses, bool fuelToo);
    bool inGameMustaRunning() const;
    // Belongs to one object, unlike `instance`, so two hubs can hold different values while
    // sharing the one pointer.
    bool ownsInstance_ = false;
};

}  // namespace tumbrix
