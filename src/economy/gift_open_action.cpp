/*
 * Plays the victory sound and scales each listed object up from zero whenever the component is
 * enabled, skipping the sound or an object that is missing.
 */
#include "economy/gift_open_action.h"

#include "core/global_variables.h"
#include "device/sound_manager.h"
#include "platform/scene/game_object.h"
#include "platform/scene/scene.h"
#include "platform/tween/tweens.h"

namespace tumbrix {

void GiftOpenAction::onEnable() {
    GlobalVariables* hub = GlobalVariables::instance;
    if (hub && hub->soundManager) hub->soundManager->playVictory2();
    engine::Tweens& tweens = scene().tweens();
    for (const engine::ObjRef& o : appearAnimationObjects) {
        if (!o) continue;
        // A second show restarts the pop-in rather than stacking on the first.
        tweens.killTweensOf(o);
        o->setLocalScale(0);
        // The two appended tweens run one after the other: 0.3 s up to 1.1, then 0.3 s back to
        // 1.0.
        tweens.sequence().append(tweens.scale(o, 1.1f, 0.3f)).append(tweens.scale(o, 1.0f, 0.3f));
    }
}

}  // namespace tumbrix
