/*
 * Polls the fuel from update and hides the warning at or above the button manager's threshold;
 * without a hub or either manager it does nothing.
 */
#include "ui/fuel_alert_checker.h"

#include "core/global_variables.h"
#include "economy/upgrade_manager.h"
#include "platform/scene/game_object.h"
#include "ui/game_button_manager.h"

namespace tumbrix {

void FuelAlertChecker::update() {
    const GlobalVariables* hub = GlobalVariables::instance;
    if (!hub || !hub->upgradeManager || !hub->gameButtonManager) return;
    const engine::ObjRef& alert = hub->gameButtonManager->fuelAlert;
    if (alert && hub->upgradeManager->currentFuel >= GameButtonManager::kFuelAlertBelow)
        alert->setActive(false);
}

}  // namespace tumbrix
