/*
 * Ties the ball's movability to the upgrade area being open: enabling it initialises the upgrade
 * manager, blocks the ball and refreshes the fuel block, and disabling it frees the ball again.
 */
#include "ui/upgrade_area_enabled.h"

#include <exception>
#include <string>

#include "combat/player_control.h"
#include "core/global_variables.h"
#include "economy/upgrade_manager.h"
#include "platform/base/log.h"
#include "platform/scene/game_object.h"

namespace tumbrix {

namespace {

// Gives null when the hub, the player or its control is missing, so both handlers simply skip the
// ball.
PlayerControl* ball() {
    GlobalVariables* hub = GlobalVariables::instance;
    return hub && hub->player ? hub->player->getComponent<PlayerControl>() : nullptr;
}

}  // namespace

void UpgradeAreaEnabled::onEnable() {
    GlobalVariables* hub = GlobalVariables::instance;
    if (!hub || !hub->upgradeManager) return;
    UpgradeManager& upgrades = *hub->upgradeManager;
    upgrades.init();
    if (PlayerControl* control = ball()) control->movable = false;
    if (upgrades.fuelupBlock) upgrades.fuelupBlock->setActive(upgrades.currentCharLevel < 2);
}

void UpgradeAreaEnabled::onDisable() {
    try {
        if (PlayerControl* control = ball()) control->movable = true;
    } catch (const std::exception& e) {
        engine::log(e.what());
    }
}

}  // namespace tumbrix
