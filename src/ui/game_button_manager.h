#pragma once
// Button and panel handlers: level flow, menus, rewarded buttons, settings and in-game buttons.

#include <string>

#include "platform/scene/component.h"

namespace tumbrix {

/// The handlers behind the game's buttons and the panels they open and close.
class GameButtonManager : public engine::Component {
  public:
    // Menu and level panels.
    /// The start menu; while it shows the player is in the menu.
    engine::ObjRef startPanel;
    engine::ObjRef infoCanvas;
    engine::ObjRef levelCompletedPanel;
    engine::ObjRef skinPanel;
    engine::ObjRef newSkinPanel;
    // Skin panel tabs and their highlighted backgrounds.
    engine::ObjRef area1;
    engine::ObjRef area2;
    engine::ObjRef area3;
    engine::ObjRef buttonbg1;
    engine::ObjRef buttonbg2;
    engine::ObjRef buttonbg3;
    /// The menu's spin-wheel panel.
    engine::ObjRef mainSpinner;
    /// Hint panel of the main tutorial on level 1.
    engine::ObjRef mainTutorial;
    engine::ObjRef quitpanel;
    engine::ObjRef quitpanelMain;
    /// Character upgrade and booster selection area.
    engine::ObjRef upgradeArea;
    engine::ObjRef boosterArea;
    /// The menu's booster shop.
    engine::ObjRef purchaseArea;
    engine::ObjRef runOutPanel;
    engine::ObjRef settingsArea;
    /// The needle of the level-end multiplier.
    engine::ObjRef cursor;
    engine::ObjRef goldEffect;
    engine::ObjRef goldEffect2;
    engine::ObjRef mainRewardGasButton;
    /// Shown over the menu's fuel button when the fuel is granted.
    engine::ObjRef mainRewardGasUpPrefab;
    /// In-game skin button (shown in skin mode).
    engine::ObjRef inGameSkinButton;
    /// In-game spinner button (shown when the menu spinner is on).
    engine::ObjRef inGameSpinnerButton;

    // Settings, consent and rate-us.
    /// Shown while haptics are off.
    engine::ObjRef vibrationOff;
    /// Shown while sounds are off.
    engine::ObjRef soundsOff;
    /// The consent dialog.
    engine::ObjRef consent;
    engine::ObjRef rateUsPanel;

    // In-game buttons, fuel panel and gold purchases.
    engine::ObjRef inGameboosterButton;
    engine::ObjRef fuelGButton;
    /// Warning sign on the fuel gauge button.
    engine::ObjRef fuelAlert;
    engine::ObjRef inGamefuelButton;
    engine::ObjRef ingameBuyFuelPanel;
    engine::ObjRef fuelAdArea;
    engine::ObjRef fuelGoldArea;
    engine::ObjRef boosterBuyArea;
    engine::ObjRef notenoughGold;
    engine::ObjRef notenoughGoldMenu;
    engine::ObjRef goldedPurchases;
    bool inGameboosterButtonhidden = false;
    bool fuelGostergeButtonHidden = false;

    /// Gold price of a musta or spear pack, and the levels of the booster it gives (the
    /// scene sets them from its shop table).
    int packPrice = 6000;
    int packUses = 20;
    /// Every pop-in and shrink of the in-game buttons.
    static constexpr float kAnimSeconds = 0.3f;
    /// How long a not-enough popup stays at full size.
    static constexpr float kShortPopupSeconds = 1;
    /// The fuel warning shows below this much fuel.
    static constexpr float kFuelAlertBelow = 40;

    /// Watches the back key.
    void update() override;

    // Level flow.
    /// The menu's start button: connectivity check, then the booster choice.
    void startWithInternetCheck();
    /// Starts at once or opens the booster and upgrade area.
    void startWithBooster();
    /// Start button of the booster and upgrade area.
    void backAndStart();
    /// Starts the stored level.
    void startButton();
    /// Replays the current level, with the shield or booster a reward video showed.
    void retry(int rewardCode);
    /// Shows an interstitial if one is due, then replays.
    void retryWithNoAds();
    /// Goes on to the next level, with the shield or booster a reward video showed.
    void nextLevel(int rewardCode);
    /// Shows an interstitial if one is due, then goes on.
    void nextLevelWithNoAds();
    /// Continues the failed level.
    void revive();
    /// Returns to the menu, maybe through an interstitial.
    void backToMenu(bool showAd);
    /// The menu button.
    void backToMenu();
    /// Returns to the menu with the music faded out.
    void backToMenuAndStopMusic();
    /// Leaves the level from the in-game quit dialog.
    void quit();
    /// Leaves the level and starts again.
    void quitEnter();
    /// The quit dialog's yes button.
    void quitYes(engine::ObjRef quitpanel);
    /// Closes a dialog.
    void quitNo(engine::ObjRef panel);
    /// Closes the menu dialog.
    void quitNoMain(engine::ObjRef panel);
    /// Quits the application.
    void quitYesMain();
    /// The device back key.
    void quitAction();
    /// Restarts the game from the loader.
    void restart();

    // Panels.
    /// Opens the upgrade area.
    void showUpgradeArea();
    /// Closes the upgrade area.
    void closeUpgradeArea();
    /// Re-opens the booster and upgrade area.
    void showBoosterArea();
    /// Closes the booster and upgrade areas.
    void closeBoosterseArea();
    /// Opens the booster and upgrade area from a level.
    void showBoosterAreaByInGameButton();
    /// Back from that area to the level start bar.
    void continueButtonInGameBoosterArea();
    /// Opens the run-out panel.
    void showRunOutPanel();
    /// Closes the run-out panel.
    void closeRunOutPanel();
    /// Opens the settings.
    void showSettingsPanel();
    /// Closes the settings.
    void closeSettingsPanel();
    /// Shows the level start bar when it is due.
    void showLevelStartBar();
    /// Hides the level start bar.
    void closeLevelStartBar();
    /// Opens the skin menu.
    void openSkinMenu();
    /// Opens the skin panel.
    void openNewSkinPanel();
    /// Closes the skin panel.
    void closeNewSkinPanel();
    /// Back from the skin menu to the start panel.
    void backFromSkinMenu();
    /// First skin tab.
    void skinPanelnoobClick();
    /// Second skin tab.
    void skinPanelproClick();
    /// Third skin tab.
    void skinPanelvipClick();
    /// The menu's earn button.
    void menuEarnButton();
    /// Opens the menu spinner.
    void openMainSpinner();
    /// Closes the menu spinner.
    void closeMainSpinner();
    /// Shows the main tutorial hint.
    void openMainTutorial();
    /// Hides the main tutorial hint.
    void closeMainTutorial();
    /// Bursts the level-end coins.
    void showlevelEndGold();
    /// The booster row's plus slot; has no effect.
    void showPurchaseArea();

    // Rewarded-video buttons.
    /// Video for a retry.
    void showRewardedRetry();
    /// Video for a retry with a shield.
    void showShieldRetry();
    /// Video for a shield in the next level.
    void showShieldNextLevel();
    /// Video for a revive.
    void reviveAds();
    /// Video that multiplies the level-end gold.
    void showRewardedDouble();
    /// Pays the multiplied gold after its video.
    void showRewardedDoubleAfterAd();
    /// Video for fuel in the menu.
    void mainRewardedGasButton();
    /// Video for a musta booster during the level.
    void inGameBoosterButton();
    /// Video for the skin menu's gold.
    void skinMenuReward();

    // Settings, consent and contact.
    /// Toggles haptics.
    void vibrationOnOff();
    /// Toggles sounds.
    void soundOnOff();
    /// Refreshes the sounds-off marker.
    void checkSoundsIcon();
    /// Opens the privacy policy.
    void showPrivacyPolicy();
    /// Shows the consent dialog.
    void consentShow();
    /// The player agreed.
    void consentYes();
    /// The player declined.
    void consentNo();
    /// Rates the game in the store.
    void rateUs();
    /// Closes the rate-us popup.
    void closeRateUs();
    /// Opens a contact e-mail.
    void SendEmail();
    /// Escapes a text for a link, blanks as %20.
    std::string MyEscapeURL(const std::string& url);
    /// Logs its name only.
    void initVibration();
    /// Logs its name only.
    void releaseVibration();
    /// Logs its name only.
    void vibr1();
    /// Logs its name only.
    void vibr2();
    /// Logs its name only.
    void vibr3();

  private:
    void answerConsent(int answer, const char* event);
    /// Takes a pack's price, or shows `shortPopup` when the gold is short (nothing charged).
    bool payForPack(engine::ObjRef shortPopup);
    void openUrl(const std::string& url);

  public:
    // In-game buttons, fuel panel and gold purchases.
    /// Pops in the in-game booster button when it is on.
    void showBoosterButton();
    /// Pops in the fuel gauge button when it is on.
    void showFuelGButton();
    /// Shrinks the in-game booster button away.
    void hideBoosterButton();
    /// Shrinks the fuel gauge button away.
    void hideFuelGButton();
    /// Shrinks the first level's fling-up hint away.
    void disappearGOUP();
    /// Grows an object to full size.
    void appearFromZero(engine::ObjRef obj);
    /// Shrinks an object away, then hides the in-game booster button.
    void disappear(engine::ObjRef obj);
    /// Shrinks an object away, then hides the fuel gauge button.
    void disappearFuelG(engine::ObjRef obj);
    /// Grows an object, holds it `time` seconds, shrinks it.
    void appearAndDisappear(engine::ObjRef obj, float time);
    /// Opens the in-game fuel panel.
    void showingameBuyFuelPanel();
    /// Closes the in-game fuel panel.
    void closeingameBuyFuelPanel();
    /// Offers fuel for gold or for a video, by the balance.
    void checkInGameGasButton();
    /// Buys one level's fuel with gold, or asks for its video.
    void inGameRewardedGasButton();
    /// Pays one level's fuel after its video.
    void inGameGasButtonAds();
    /// Opens the in-game booster shop.
    void openBoosterBuyPanel();
    /// Closes the in-game booster shop.
    void closeBoosterBuyPanel();
    /// Buys musta levels during a level.
    void buyMustaWithGold();
    /// Buys spear levels during a level.
    void buySpearWithGold();
    /// Buys musta levels in the menu.
    void buyMustaWithGoldFromMenu();
    /// Buys spear levels in the menu.
    void buySpearWithGoldFromMenu();
    /// Closes the menu's booster shop.
    void closePurchaseArea();
    /// Closes the no-boosters-left popup.
    void closeNoMoreBoosters(engine::ObjRef obj);
};

}  // namespace tumbrix
