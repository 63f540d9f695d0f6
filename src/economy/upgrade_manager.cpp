/*
 * Sells character levels for gold and manages the fuel that armor burns, together with spare cans
 * and the panel that shows them. Level, fuel and cans live in fields loaded by awake; methods that
 * change them write them to the store and redraw through refreshFuel, which also drives the
 * recovery countdown. Bought and video fuel passes through addFuel, which turns overflow into
 * cans, and decreaseFuel opens a can when the tank runs dry. The panel's widget references come
 * from initGUI and belong to one of two layouts, so it has to run again after a change of layout.
 */
#include "economy/upgrade_manager.h"

#include <algorithm>
#include <exception>
#include <string>

#include "ads/ad_manager.h"
#include "combat/armor_manager.h"
#include "core/global_variables.h"
#include "core/perm_data.h"
#include "device/sound_manager.h"
#include "economy/booster_manager.h"
#include "economy/fuel_recover_manager.h"
#include "economy/gold_manager.h"
#include "online/remote_data_manager.h"
#include "platform/base/bounded.h"
#include "platform/base/error.h"
#include "platform/base/log.h"
#include "platform/scene/game_object.h"
#include "platform/scene/scene.h"
#include "platform/services/analytics.h"
#include "platform/store/store.h"
#include "platform/widgets/image.h"
#include "platform/widgets/slider.h"
#include "platform/widgets/text.h"

namespace tumbrix {

using engine::Color;
using engine::ObjRef;

namespace {

constexpr float kFullTank = 100;
// At this rate a full tank lasts five levels.
constexpr float kLevelFuel = 20;

void show(const ObjRef& o, bool visible) {
    if (o) o->setActive(visible);
}

void setText(const engine::Ref<engine::Text>& t, const std::string& s) {
    if (t) t->setText(s);
}

void setSlider(const engine::Ref<engine::Slider>& s, float v) {
    if (s) s->setValue(v);
}

engine::Text* textOf(const ObjRef& o) {
    return o ? o->getComponent<engine::Text>() : nullptr;
}

// Requires the instance to exist. armorOn, remote, armorCount and initGUI test for it before
// calling this; initGUI is the one that awake runs.
GlobalVariables& hub() {
    return *GlobalVariables::instance;
}

}  // namespace

// ---- stored state ----

void UpgradeManager::awake() {
    if (engine::Store* s = scene().services().store) {
        // Stored numbers are outside input: a level is never below 1, a count never below 0.
        currentCharLevel = engine::boundedInt(s->getInt("currentCharLevel", 1), 1);
        currentFuel = s->getFloat("currentFuel", kFullTank);
        bidon = engine::boundedInt(s->getInt("bidon", 0), 0);
        nomoreboosterShown = s->getInt("nomoreboosterShown", 0);
    }
    // A layout chosen before awake is kept.
    if (!panel) panel = panelDefault;
    initGUI();
}

// awake copes without a store service, but everything that saves through here needs one.
engine::Store& UpgradeManager::store() const {
    return *scene().services().store;
}

void UpgradeManager::saveFuel() {
    store().setFloat("currentFuel", currentFuel);
}

void UpgradeManager::saveBidon() {
    store().setInt("bidon", bidon);
}

bool UpgradeManager::armorOn() const {
    return GlobalVariables::instance && hub().armorManager && hub().armorManager->armorEnabled;
}

// Without the manager every key reads 0, which refreshFuel takes as recovery switched off and
// fillFuelByRecover as nothing to add.
int UpgradeManager::remote(const std::string& key) const {
    if (!GlobalVariables::instance || !hub().remoteDataManager) return 0;
    return hub().remoteDataManager->getData(key);
}

int UpgradeManager::armorCount() const {
    if (!GlobalVariables::instance || !hub().armorManager) return 0;
    return int(hub().armorManager->armors.size());
}

// ---- buttons ----

void UpgradeManager::upgrade() {
    ArmorManager* armors = hub().armorManager;
    Armor* next = armors ? armors->getArmor(currentCharLevel + 1) : nullptr;
    if (next) {
        if (hub().permData->gold < next->price) {
            notEnoughGold(upgradeButton);
        } else {
            if (hub().soundManager) hub().soundManager->playGetItem();
            hub().goldManager->decreaseGold(next->price);
            currentCharLevel += 1;
            store().setInt("currentCharLevel", currentCharLevel);
            // The upgrade replaces whatever was in the tank without crediting a can: 70 units
            // simply become 100. Level and fuel are both stored before init redraws the panel from
            // them.
            currentFuel = kFullTank;
            saveFuel();
            refreshFuel();
            init();
            try {
                if (auto* a = scene().services().analytics)
                    a->logEvent("upgrade_to_" + std::to_string(currentCharLevel));
            } catch (const std::exception&) {
            }
        }
    }
    show(fuelupBlock, currentCharLevel < 2);
}

void UpgradeManager::purchaseFuel() {
    if (hub().permData->gold < fuelPrice) {
        notEnoughGold(purchaseFuelButton);
        return;
    }
    if (hub().soundManager) hub().soundManager->playGetItem();
    hub().goldManager->decreaseGold(fuelPrice);
    // The price decides the amount: 1000 adds a whole tank, any other price 20 units. With 30
    // units left, the 1000 purchase ends at 30 again plus one can.
    if (fuelPrice == 1000)
        fullFuelFull();
    else
        fillFuelByAdOneLevel();
}

void UpgradeManager::fuelByAd() {
    hub().adManager->showRewarded(AdManager::REWARD_TYPE_FUEL);
}

void UpgradeManager::notEnoughGold(const ObjRef& at) {
    ObjRef prefab = hub().notEnoughGoldPrefab;
    if (!prefab || !at) return;
    ObjRef popup = scene().instantiate(prefab, at->position(), 0, at->parent());
    popup->setLocalScale({0.5f, 0.5f, 0.5f});
}

// ---- armor ----

void UpgradeManager::enableDisableArmorButton() {
    if (armorOn())
        deactivateArmor();
    else
        activateArmor();
}

void UpgradeManager::activateArmor() {
    setSwitchText("DISABLE ARMOR");
    show(focus, true);
    // Set before checkGameItem, which reads this flag to decide whether the item appears.
    if (ArmorManager* a = hub().armorManager) a->armorEnabled = true;
    checkGameItem();
}

void UpgradeManager::deactivateArmor() {
    setSwitchText("ENABLE ARMOR");
    show(focus, false);
    if (ArmorManager* a = hub().armorManager) {
        a->armorEnabled = false;
        a->deactivateAll();
    }
}

void UpgradeManager::setSwitchText(const std::string& text) {
    if (!disableButton || disableButton->childCount() == 0) return;
    if (engine::Text* t = textOf(disableButton->child(0))) t->setText(text);
}

void UpgradeManager::checkGameItem() {
    ArmorManager* a = hub().armorManager;
    if (!a) return;
    // Both conditions must hold: armor that is switched on still stays hidden on an empty tank.
    if (currentFuel > 0 && a->armorEnabled)
        a->activateCurrentGameItem(currentCharLevel);
    else
        a->deactivateAll();
}

void UpgradeManager::activateCurrentLevelsGameItem() {
    ArmorManager* a = hub().armorManager;
    if (!a) return;
    // Clearing first removes an item that may be left from another level; checkGameItem shows the
    // current one without clearing.
    a->deactivateAll();
    if (currentFuel > 0 && a->armorEnabled) a->activateCurrentGameItem(currentCharLevel);
}

// ---- fuel ----

void UpgradeManager::applyFuelUsage() {
    decreaseFuel(kLevelFuel);
}

void UpgradeManager::decreaseFuel(float val) {
    // Level 1 wears no armor and so burns nothing.
    if (currentCharLevel < 2 || !armorOn()) return;
    currentFuel = std::max(currentFuel - val, 0.0f);
    saveFuel();
    refreshFuel();
    // Less than one unit counts as dry. With 20 units and 2 cans, one level takes the tank to 0,
    // then a can refills it to 100 and 1 can remains; without cans the tank stays as it is.
    if (currentFuel < 1 && bidon > 0) {
        useBidon();
        refreshFuel();
    }
}

// The result depends on how full the tank is. 80 plus 60 makes 140, so 40 stays in the tank and
// one can is added, while 80 plus 20 is exactly full and gives no can. A tank at exactly 100 is
// banked as a can and restarts at the amount, which is the same total. The early return skips
// saving because nothing has changed.
void UpgradeManager::addFuel(float amount, bool overfullResets) {
    if (currentFuel < kFullTank) {
        currentFuel += amount;
        if (currentFuel > kFullTank) {
            // Subtracted before addBidon, which stores and redraws currentFuel. The remainder is
            // above zero, so the can goes to the stock and not into the tank.
            currentFuel -= kFullTank;
            addBidon(1);
        }
    } else if (currentFuel == kFullTank) {
        addBidon(1);
        currentFuel = amount;
    } else if (overfullResets) {
        addBidon(1);
        currentFuel = amount;
    } else {
        return;
    }
    saveFuel();
    refreshFuel();
}

void UpgradeManager::fillFuelByAd() {
    addFuel(60, false);
}

void UpgradeManager::fillFuelByAdOneLevel() {
    addFuel(kLevelFuel, false);
}

void UpgradeManager::fullFuelFull() {
    addFuel(kFullTank, true);
}

void UpgradeManager::fullFuelHalf() {
    addFuel(50, true);
}

void UpgradeManager::fillFuelByRecover() {
    engine::log("***fillFuelByRecover");
    try {
        if (currentFuel < kFullTank) {
            engine::log("***currentFuel: " + std::to_string(currentFuel));
            // Added as it is, with neither cap nor can: 95 plus a remote value of 30 would leave
            // 125, the above-full state that addFuel has separate branches for.
            currentFuel += float(remote("recoverfuelBy"));
            saveFuel();
            refreshFuel();
        }
    } catch (const std::exception& e) {
        engine::log(e.what());
    }
}

// Partly used fuel is topped up, not banked: 40 becomes 100. Only an exactly full tank, and only
// outside an upgrade, is credited as a can.
void UpgradeManager::fullFuel(bool byUpgrade) {
    if (!byUpgrade && currentFuel == kFullTank) addBidon(1);
    currentFuel = kFullTank;
    saveFuel();
    refreshFuel();
}

void UpgradeManager::addBidon(int val) {
    if (currentFuel <= 0) {
        currentFuel += kFullTank;
        saveFuel();
        // The can went straight into the empty tank.
        if (val < 2) {
            refreshFuel();
            return;
        }
    }
    bidon = engine::saturatedAdd(bidon, val, 0);
    saveBidon();
    saveFuel();
    refreshFuel();
}

void UpgradeManager::useBidon() {
    if (bidon <= 0) return;
    bidon -= 1;
    // The can is taken out first because fullFuel may hand it back: on an exactly full tank 3 cans
    // drop to 2 and return to 3. saveBidon comes last so that the final count is stored.
    fullFuel(false);
    saveBidon();
}

// Level 1 has no use for fuel, so there the notices are just hidden and the gauges left alone. At
// higher levels an empty tank shows either the countdown or needsFuel, depending on the remote
// setting, and any fuel above zero hides both.
void UpgradeManager::refreshFuel() {
    bool recovery = remote("recoverfuelcdwn") != 0;
    FuelRecoverManager* recover = hub().fuelRecoverManager;
    if (currentCharLevel > 1) {
        engine::log("****CURRENT FUEL: " + std::to_string(currentFuel));
        if (currentFuel > 0) {
            float v = currentFuel / kFullTank;
            setGauges(v);
            engine::log("--->" + std::to_string(v));
            show(needsFuel, false);
            show(recoverFuelCountdown, false);
            if (recovery && recover) recover->stopAction();
            show(nofuel, false);
            tintFocus(Color::white());
        } else {
            if (recovery) {
                show(needsFuel, false);
                show(recoverFuelCountdown, true);
                // Reached on every redraw while the tank is empty, so startCountdown has to cope
                // with being called when it is already running.
                if (recover) recover->startCountdown();
            } else {
                show(needsFuel, true);
                show(recoverFuelCountdown, false);
            }
            engine::log("***FUEL SLIDER 0");
            setGauges(0);
            show(nofuel, true);
            tintFocus(Color(1, 0, 0, 1));
        }
    } else {
        show(needsFuel, false);
        show(recoverFuelCountdown, false);
    }
    std::string cans = std::to_string(bidon);
    setText(bidonTxtTM, cans);
    setText(inGameBidonTxt, cans);
    setText(inGameButtonBidonTxt, cans);
}

void UpgradeManager::setGauges(float v) {
    setSlider(fuelSlider, v);
    setSlider(inGameFuelSlider, v);
    setSlider(inGameButtonFuelSlider, v);
}

void UpgradeManager::tintFocus(Color c) {
    if (!focus) return;
    if (auto* image = focus->getComponent<engine::Image>()) image->setColor(c);
}

// ---- the panel ----

void UpgradeManager::init() {
    GlobalVariables& h = hub();
    // With no booster chosen, the armor is the one active.
    if (BoosterManager* b = h.boosterManager) {
        b->initAreas();
        // Comes before the rest because activateArmor sets the flag that the switch label and the
        // armor items below depend on.
        if (b->defaultSelected) {
            b->deactivateAll();
            activateArmor();
        }
    }
    showPrice();
    setSwitchText(armorOn() ? "DISABLE ARMOR" : "ENABLE ARMOR");
    if (ArmorManager* a = h.armorManager) a->activateCurrentMenuItem(currentCharLevel);
    setTexts();
    refreshFuel();
    // Buy fuel with gold when it is affordable, else the video offer.
    bool short_ = h.permData->gold < fuelPrice;
    show(purchaseFuelButton, !short_);
    show(fuelAdButton, short_);
    // The menu shows the armor even on an empty tank; the level start hides it again.
    if (ArmorManager* a = h.armorManager) {
        if (currentCharLevel >= 2 && a->armorEnabled) {
            // This clears the items of other levels but shows none at zero fuel, so the call after
            // it shows the current one whatever the tank holds.
            activateCurrentLevelsGameItem();
            a->activateCurrentGameItem(currentCharLevel);
            show(focus, true);
        } else {
            a->deactivateAll();
        }
    }
    // Nothing to switch before the first armor upgrade.
    show(blockButtons, currentCharLevel < 2);
}

void UpgradeManager::showPrice() {
    // initGUI finds priceTxt directly under the upgrade button, so its parent is the button to
    // hide.
    ObjRef button = priceTxt ? priceTxt->parent() : ObjRef{};
    // Armor starts at level 2, so with 5 armors the last level is 6 and the button disappears
    // there. A missing armor manager counts as 0 armors, and as the level is at least 1 that case
    // returns here too; the unchecked use of armorManager below relies on this.
    if (currentCharLevel >= armorCount() + 1) {
        show(button, false);
        return;
    }
    Armor* next = hub().armorManager->getArmor(currentCharLevel + 1);
    int price = next ? next->price : 0;
    show(button, true);
    setText(priceTxtTM, std::to_string(price));
    bool high = price >= 1000;
    show(upgradePriceAreaInGame2, high);
    show(upgradePriceAreaInGame1, !high);
    ObjRef area = high ? upgradePriceAreaInGame2 : upgradePriceAreaInGame1;
    if (engine::Text* t = area ? textOf(area->find("text")) : nullptr)
        t->setText(std::to_string(price));
}

// Binds the references to the layout in panel and prints the fuel price, so it has to be repeated
// when either changes. Objects that are not found become empty references, which the drawing
// helpers skip; only the armor switch and the two blocks keep their earlier object instead.
void UpgradeManager::initGUI() {
    if (!panel) return;
    ObjRef level = panel->find("characterarea/level");
    charLevelTxt = level && level->childCount() > 0 ? level->child(0) : ObjRef{};
    priceTxt = panel->find("characterarea/upgradebutton/gold");
    upgradeButton = panel->find("characterarea/upgradebutton");
    focus = panel->find("characterarea/Frame_Focus");
    bidonTxt = panel->find("fuel/bidon2");
    nofuel = panel->find("fuel/nofuel");
    ObjRef slider = panel->find("fuelslider");
    fuelSlider = slider ? slider->getComponent<engine::Slider>() : nullptr;
    purchaseFuelButton = panel->find("getfuel");
    fuelAdButton = panel->find("getfuelbyads");
    needsFuel = panel->find("needfuelpanel/needfuel");
    recoverFuelCountdown = panel->find("recoverfuelcountdown");
    // The countdown ticks in the layout in use.
    if (ObjRef clock = panel->find("recoverfuelcountdown/time"))
        if (FuelRecoverManager* recover =
                GlobalVariables::instance ? hub().fuelRecoverManager : nullptr)
            if (engine::Text* t = textOf(clock)) recover->countDownText = t;
    startButton = panel->find("StartButton");
    startButtonNextLevel = panel->find("StartButtonNL");
    startButtonInGame = panel->find("StartButtonGP");
    // Each layout carries its own armor switch and blocks; the one in use drives them.
    if (ObjRef o = panel->find("disableButton")) disableButton = o;
    if (ObjRef o = panel->find("blockButtons")) blockButtons = o;
    if (ObjRef o = panel->find("fuelupBlock")) fuelupBlock = o;
    try {
        engine::Text* price = textOf(panel->find("fuelup/gold"));
        // Caught just below, so a missing label is only logged and the remaining lookups still
        // run.
        if (!price) throw engine::MissingObject("No fuel price label under fuelup/gold");
        price->setText(std::to_string(fuelPrice));
    } catch (const std::exception& e) {
        engine::log(e.what());
    }
    charLevelTxtTM = textOf(charLevelTxt);
    priceTxtTM = textOf(priceTxt);
    bidonTxtTM = textOf(bidonTxt);
}

void UpgradeManager::setFuelPrice(int val) {
    fuelPrice = val;
    setText(fuelPriceTxtInGameButtonTM, std::to_string(val));
    // Comes after fuelPrice is assigned, because initGUI writes that field to the panel's label.
    initGUI();
}

// Switches the visible layout but not the cached references, which follow at the next initGUI, for
// example through setFuelPrice.
void UpgradeManager::setNew() {
    show(panelNew, true);
    show(panelDefault, false);
    panel = panelNew;
    if (BoosterManager* b = hub().boosterManager) b->setNew();
    if (ArmorManager* a = hub().armorManager) a->setNew();
}

void UpgradeManager::setOld() {
    show(panelDefault, true);
    show(panelNew, false);
    panel = panelDefault;
}

void UpgradeManager::setTexts() {
    std::string text = "LVL " + std::to_string(currentCharLevel);
    setText(charLevelTxtTM, text);
    setText(inGamecharLevelTxtTM, text);
}

int UpgradeManager::getLevelEndEarn() {
    return 100;  // the gold of a finished level
}

// Pays 200 gold per remaining booster level: two kinds with 3 and 5 levels left bring 1600. The
// stored flag limits this to one payout; when no booster exists the flag stays clear, so a later
// call can still pay.
void UpgradeManager::calculateBoosterGolds() {
    BoosterManager* b = hub().boosterManager;
    if (!b || !b->boosterExists() || nomoreboosterShown != 0) return;
    for (Booster* kind : b->getExistingBooster())
        hub().goldManager->increaseGold(engine::saturatedMul(kind->remainedLevels, 200));
    setNoMoreBoosterShown();
}

void UpgradeManager::setNoMoreBoosterShown() {
    nomoreboosterShown = 1;
    store().setInt("nomoreboosterShown", nomoreboosterShown);
}

}  // namespace tumbrix
