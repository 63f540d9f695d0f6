/*
 * Prepares a level-end panel whenever it is enabled. The object's own name decides whether the
 * continue button is delayed, and useGeneric decides whether the shared coin effects and the mid
 * task are touched. The two object lists are applied last, whatever those choices were.
 */
#include "ui/panel_object_controller.h"

#include <string>

#include "core/global_variables.h"
#include "levels/mid_task_manager.h"
#include "platform/scene/game_object.h"
#include "platform/scene/scene.h"
#include "platform/tween/tween_sequence.h"
#include "platform/tween/tweens.h"
#include "ui/game_button_manager.h"

namespace tumbrix {

void PanelObjectController::onEnable() {
    // A substring match, so names with something added before or after still count.
    if (gameObject().name().find("LevelEndBooster3") != std::string::npos && continueButton) {
        engine::Tweens& tweens = scene().tweens();
        tweens.killTweensOf(continueButton);
        continueButton->setLocalScale(0);
        engine::Sequence s = tweens.sequence();
        // The zero-to-zero tween is the wait: with the default delay the button is full at 1.3
        // seconds.
        s.append(tweens.scale(continueButton, 0, butonDelay))
            .append(tweens.scale(continueButton, 1, kGrowSeconds));
    }
    if (!useGeneric) {
        GlobalVariables* hub = GlobalVariables::instance;
        if (hub && hub->gameButtonManager) {
            GameButtonManager& buttons = *hub->gameButtonManager;
            if (buttons.goldEffect) buttons.goldEffect->setActive(false);
            if (buttons.goldEffect2) buttons.goldEffect2->setActive(false);
        }
        if (hub && hub->midTaskManager) hub->midTaskManager->initTask();
    }
    // Switching off comes first, so an object in both lists ends up on.
    for (const engine::ObjRef& o : disableOnEnable)
        if (o) o->setActive(false);
    for (const engine::ObjRef& o : enableOnEnable)
        if (o) o->setActive(true);
}

}  // namespace tumbrix
