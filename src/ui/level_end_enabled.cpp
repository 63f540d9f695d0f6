/*
 * Restarts the continue button's entrance on each opening, dropping any tween still running on it
 * before the scale is reset.
 */
#include "ui/level_end_enabled.h"

#include "platform/base/log.h"
#include "platform/scene/game_object.h"
#include "platform/scene/scene.h"
#include "platform/tween/tween_sequence.h"
#include "platform/tween/tweens.h"

namespace tumbrix {

void LevelEndEnabled::onEnable() {
    engine::log("LevelEndEnabled: " + gameObject().name());
    if (!continueButton) return;
    engine::Tweens& tweens = scene().tweens();
    tweens.killTweensOf(continueButton);
    continueButton->setLocalScale(0);
    engine::Sequence s = tweens.sequence();
    // Scaling from 0 to 0 serves as the delay, so the button is full after 2.3 seconds.
    s.append(tweens.scale(continueButton, 0, kHoldSeconds))
        .append(tweens.scale(continueButton, 1, kGrowSeconds));
}

}  // namespace tumbrix
