/*
 * Ties the ball's movable flag to whether a panel is shown. Enabling clears the flag, and
 * disabling sets it again only when letMoveOnDisable is true. Both handlers look the ball up
 * through the global hub on each call, and log a thrown std::exception instead of passing it on.
 */
#include "combat/player_move_controller.h"

#include <string>

#include "combat/player_control.h"
#include "core/global_variables.h"
#include "economy/upgrade_manager.h"
#include "platform/base/error.h"
#include "platform/base/log.h"
#include "platform/scene/game_object.h"
#include "ui/game_button_manager.h"

namespace tumbrix {

namespace {

GlobalVariables& hub() {
    if (!GlobalVariables::instance) throw engine::MissingObject("No hub");
    return *GlobalVariables::instance;
}

// Throws when the ball or its control is gone.
PlayerControl& ball(GlobalVariables& hub) {
    auto* control = hub.player->getComponent<PlayerControl>();
    if (!control) throw engine::MissingObject("No PlayerControl on the ball");
    return *control;
}

}  // namespace

void PlayerMoveController::onEnable() {
    try {
        GlobalVariables& h = hub();
        ball(h).movable = false;
        // The name is searched for the text, so "LevelStartBar(Clone)" takes this branch too.
        if (gameObject().name().find("LevelStartBar") != std::string::npos) {
            // The ball is already frozen here, so a missing manager skips the refresh but not the
            // freeze.
            if (!h.upgradeManager || !h.gameButtonManager)
                throw engine::MissingObject("No upgrade or button manager");
            h.upgradeManager->refreshFuel();
            ball(h).movable = false;
            h.gameButtonManager->checkInGameGasButton();
        }
    } catch (const std::exception& e) {
        engine::log(std::string("PlayerMoveController: ") + e.what());
    }
}

void PlayerMoveController::onDisable() {
    if (!letMoveOnDisable) return;
    try {
        ball(hub()).movable = true;
    } catch (const std::exception& e) {
        engine::log(std::string("PlayerMoveController: ") + e.what());
    }
}

}  // namespace tumbrix
