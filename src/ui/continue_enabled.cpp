/*
 * Restarts the revive countdown whenever the component is enabled: the old routine is stopped, the
 * scales shrunk last time are restored, and count then writes the falling number once a second
 * until it scales the text and the button's parent to zero.
 */
#include "ui/continue_enabled.h"

#include <exception>
#include <string>

#include "platform/scene/game_object.h"
#include "platform/scene/scene.h"
#include "platform/tween/tweens.h"
#include "platform/widgets/text.h"

namespace tumbrix {

void ContinueEnabled::onEnable() {
    try {
        stopRoutine(coundownCR);
    } catch (const std::exception&) {
    }
    if (countdown) countdown->obj()->setLocalScale(1);
    if (reviveButton) reviveButton->setLocalScale(1);
    // A panel shrunk away last time comes back whole.
    if (reviveButton && reviveButton->parent()) reviveButton->parent()->setLocalScale(1);
    countdownInt = kSeconds;
    showCount();
    try {
        coundownCR = startRoutine(count());
    } catch (const std::exception&) {
    }
}

engine::Routine ContinueEnabled::count() {
    while (countdownInt > 0) {
        // Decrementing comes before showing, so the 10 from onEnable gives way to 9 once the
        // routine runs; 9 down to 0 are shown for a second each.
        countdownInt -= 1;
        showCount();
        co_await engine::wait(1);
        if (countdownInt == 0) {
            engine::Tweens& tweens = scene().tweens();
            if (countdown) tweens.scale(countdown->obj(), 0, kShrinkSeconds);
            if (reviveButton && reviveButton->parent())
                tweens.scale(reviveButton->parent(), 0, kShrinkSeconds);
            co_return;
        }
    }
}

void ContinueEnabled::showCount() {
    if (countdown) countdown->setText(std::to_string(countdownInt));
}

}  // namespace tumbrix
