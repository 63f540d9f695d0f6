#include "content/level_start_bar_dismiss.h"

#include "core/global_variables.h"
#include "platform/game_object.h"
#include "platform/input.h"
#include "platform/scene.h"
#include "platform/ui.h"
#include "ui/game_button_manager.h"

namespace tumbrix::content {

void LevelStartBarDismiss::update() {
    if (!input().pointerDown() || scene().ui().pressConsumedByUi()) return;
    GlobalVariables* hub = GlobalVariables::instance;
    if (!hub || !hub->gameButtonManager || !hub->levelStartBar) return;
    if (hub->levelStartBar->activeInHierarchy()) hub->gameButtonManager->closeLevelStartBar();
}

}  // namespace tumbrix::content
