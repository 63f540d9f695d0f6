/*
 * Passes each gold change to the permanent record, which holds the balance, then redraws the label
 * from that record. Both payouts and charges go through increaseAndSaveGold, a charge as a
 * negative amount.
 */
#include "economy/gold_manager.h"

#include <algorithm>
#include <exception>

#include "core/global_variables.h"
#include "core/perm_data.h"
#include "economy/short_number.h"
#include "economy/upgrade_manager.h"
#include "platform/base/log.h"
#include "platform/scene/scene.h"
#include "platform/widgets/text.h"
#include "ui/game_button_manager.h"

namespace tumbrix {

void GoldManager::increaseGold() {
    try {
        increaseGold(GlobalVariables::instance->upgradeManager->getLevelEndEarn());
    } catch (const std::exception&) {
        engine::log("increaseGold err");
    }
}

void GoldManager::increaseGold(int amount) {
    GlobalVariables::instance->permData->increaseAndSaveGold(amount);
    refreshGoldText();
}

// A price of 30 adds -30 to the balance; a price of -5 is raised to 0 and changes nothing.
void GoldManager::decreaseGold(int amount) {
    // A negative price would pay the player; the most negative one cannot even be negated.
    GlobalVariables::instance->permData->increaseAndSaveGold(-std::max(amount, 0));
    refreshGoldText();
}

void GoldManager::refreshGoldText() {
    GlobalVariables* hub = GlobalVariables::instance;
    try {
        goldText->setText(shortNumber(hub->permData->gold));
    } catch (const std::exception&) {
        engine::log("Gold text couldnt be set");
    }
    // Kept outside the try, so a label that could not be set does not skip the button check.
    if (hub->gameButtonManager) hub->gameButtonManager->checkInGameGasButton();
}

}  // namespace tumbrix
