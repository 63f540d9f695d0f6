#pragma once
// Character level (armor) upgrades, the fuel tank, fuel cans and the upgrade panel.

#include <string>

#include "platform/base/math.h"
#include "platform/scene/component.h"

namespace engine {
class Slider;
class Store;
class Text;
}  // namespace engine

namespace tumbrix {

/// Upgrades the character with gold and spends, sells and refills fuel.
class UpgradeManager : public engine::Component {
  public:
    // Stored state.
    /// Character level; level 1 has no armor and uses no fuel.
    int currentCharLevel = 1;
    /// Fuel units in the tank; 100 is full.
    float currentFuel = 100;
    /// Fuel cans; each is one full tank.
    int bidon = 0;
    /// 1 once the booster stock was paid out in gold.
    int nomoreboosterShown = 0;
    /// Gold price of one refill; set at start-up.
    int fuelPrice = 0;

    // The two panel layouts and the one in use.
    engine::ObjRef panelDefault;
    engine::ObjRef panelNew;
    engine::ObjRef panel;

    // Found under `panel` by initGUI.
    engine::ObjRef charLevelTxt;
    engine::ObjRef priceTxt;
    engine::ObjRef upgradeButton;
    /// Frame around the character: shown while the armor is on, red when the tank is empty.
    engine::ObjRef focus;
    engine::ObjRef bidonTxt;
    engine::ObjRef nofuel;
    engine::Ref<engine::Slider> fuelSlider;
    engine::ObjRef purchaseFuelButton;
    engine::ObjRef fuelAdButton;
    engine::ObjRef needsFuel;
    engine::ObjRef recoverFuelCountdown;
    engine::ObjRef startButton;
    engine::ObjRef startButtonNextLevel;
    engine::ObjRef startButtonInGame;
    engine::Ref<engine::Text> charLevelTxtTM;
    engine::Ref<engine::Text> priceTxtTM;
    engine::Ref<engine::Text> bidonTxtTM;

    // In-game copies and switches.
    engine::Ref<engine::Text> inGamecharLevelTxtTM;
    engine::Ref<engine::Text> fuelPriceTxtInGameButtonTM;
    engine::Ref<engine::Text> inGameBidonTxt;
    engine::Ref<engine::Text> inGameButtonBidonTxt;
    engine::Ref<engine::Slider> inGameFuelSlider;
    engine::Ref<engine::Slider> inGameButtonFuelSlider;
    /// In-game price area for prices below 1000 (child "text").
    engine::ObjRef upgradePriceAreaInGame1;
    /// In-game price area for prices from 1000 on (child "text").
    engine::ObjRef upgradePriceAreaInGame2;
    /// Armor switch button; its child 0 is its label.
    engine::ObjRef disableButton;
    /// Shown while the character is at level 1.
    engine::ObjRef blockButtons;
    /// Shown while the character is at level 1.
    engine::ObjRef fuelupBlock;

    /// Reads the stored state and finds the panel in use.
    void awake() override;

    /// Buys the next character level with gold.
    void upgrade();
    /// Buys fuel with gold.
    void purchaseFuel();
    /// Asks for the video that refills fuel.
    void fuelByAd();
    /// Toggles the armor.
    void enableDisableArmorButton();
    /// Turns the armor on.
    void activateArmor();
    /// Turns the armor off.
    void deactivateArmor();
    /// Shows the in-game armor item when there is fuel and the armor is on.
    void checkGameItem();
    /// Shows only the armor item of the current level, when allowed.
    void activateCurrentLevelsGameItem();
    /// Spends one level's fuel.
    void applyFuelUsage();
    /// Takes fuel from the tank.
    void decreaseFuel(float val);
    /// Adds the fuel of a rewarded video.
    void fillFuelByAd();
    /// Adds one level's fuel.
    void fillFuelByAdOneLevel();
    /// Adds a full tank.
    void fullFuelFull();
    /// Adds half a tank.
    void fullFuelHalf();
    /// Adds the fuel of a finished recovery countdown.
    void fillFuelByRecover();
    /// Fills the tank.
    void fullFuel(bool byUpgrade);
    /// Adds fuel cans.
    void addBidon(int val);
    /// Opens one fuel can into the tank.
    void useBidon();
    /// Redraws the fuel gauges and notices and drives the recovery countdown.
    void refreshFuel();
    /// Refreshes the whole upgrade panel.
    void init();
    /// Finds the panel's objects.
    void initGUI();
    /// Sets the fuel price and shows it.
    void setFuelPrice(int val);
    /// Uses the new panel layout.
    void setNew();
    /// Uses the old panel layout.
    void setOld();
    /// Shows the character level.
    void setTexts();
    /// Gold paid for a finished level.
    int getLevelEndEarn();
    /// Pays out the booster stock in gold once.
    void calculateBoosterGolds();
    /// Marks the booster payout as done.
    void setNoMoreBoosterShown();

  private:
    engine::Store& store() const;
    void saveFuel();
    void saveBidon();
    bool armorOn() const;
    int remote(const std::string& key) const;
    int armorCount() const;
    /// Pops the not-enough-gold notice over a button.
    void notEnoughGold(const engine::ObjRef& at);
    void setSwitchText(const std::string& text);
    /// Adds `amount`; an overflow becomes a can. A tank above full takes a can and restarts
    /// at `amount` only when `overfullResets`.
    void addFuel(float amount, bool overfullResets);
    void setGauges(float value);
    void tintFocus(engine::Color c);
    /// The next level's price on the upgrade button and the in-game price areas.
    void showPrice();
};

}  // namespace tumbrix
