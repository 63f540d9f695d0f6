/*
 * Records the height of each checkpoint that enters the trigger in the hub and, once past the
 * level's start, puts away buttons that are still showing.
 */
#include "playfield/cam_bottom_control.h"

#include <string>

#include "core/global_variables.h"
#include "core/perm_data.h"
#include "platform/physics/collider2d.h"
#include "platform/scene/game_object.h"
#include "ui/game_button_manager.h"

namespace tumbrix {

namespace {
// Checkpoints at or below this height belong to the level's start.
constexpr float kStartCheckpointY = -20;
}  // namespace

void CamBottomControl::onTriggerEnter(engine::Collider2D& other) {
    engine::GameObject& o = other.gameObject();
    if (o.name().find("checkpoint") == std::string::npos) return;
    GlobalVariables* hub = GlobalVariables::instance;
    if (!hub) return;
    hub->checkpointY = o.position().y;
    // The height is stored first, so a checkpoint at -20 or below is still recorded but leaves the
    // buttons alone.
    if (hub->checkpointY <= kStartCheckpointY) return;
    GameButtonManager* buttons = hub->gameButtonManager;
    if (!buttons) return;
    // The flags keep later checkpoints from hiding a button twice.
    if (!buttons->inGameboosterButtonhidden) buttons->hideBoosterButton();
    if (!buttons->fuelGostergeButtonHidden) buttons->hideFuelGButton();
    if (hub->permData && hub->permData->savedLevel == 1) buttons->disappearGOUP();
}

}  // namespace tumbrix
