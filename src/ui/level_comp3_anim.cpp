/*
 * Cancels leftover tweens, shrinks the panel's parts to zero and then brings them back in one of
 * two ways. With the gift pack flag set on the shared hub, stageIn queues the growths through grow
 * at rising start times. Without it, or without a hub, the earnings and the continue button get
 * their final scale at once.
 */
#include "ui/level_comp3_anim.h"

#include "core/global_variables.h"
#include "platform/scene/game_object.h"
#include "platform/scene/scene.h"
#include "platform/tween/tween_sequence.h"
#include "platform/tween/tweens.h"

namespace tumbrix {

namespace {

void show(const engine::ObjRef& o, bool visible) {
    if (o) o->setActive(visible);
}

void shrink(const engine::ObjRef& o) {
    if (o) o->setLocalScale(0);
}

}  // namespace

void LevelComp3Anim::onEnable() {
    const GlobalVariables* hub = GlobalVariables::instance;
    bool gifts = hub && hub->giftpackOn;
    engine::Tweens& tweens = scene().tweens();
    // A tween left from an earlier opening would otherwise overwrite the scales set below.
    for (const engine::ObjRef& o : {progressArea, skinProgress, earnedPanel, multiplierPanel,
                                    multiplierButton, continueButton})
        if (o) tweens.killTweensOf(o);

    show(continueButton, true);
    shrink(continueButton);
    show(progressArea, gifts);
    show(multiplierPanel, gifts);
    show(multiplierButton, gifts);
    if (plus) shrink(skinProgress);
    for (const engine::ObjRef& o : {progressArea, earnedPanel, multiplierPanel, multiplierButton})
        shrink(o);
    show(cursor, false);

    if (gifts) {
        stageIn();
    } else {
        if (continueButton) continueButton->setLocalScale(1);
        if (earnedPanel) earnedPanel->setLocalScale(0.7f);
    }
}

// Without plus, growths start at 0, 0.3, 0.6 and 0.9 seconds, so the continue button is full at
// 1.2; plus inserts the skin progress at 0.3 and moves the later parts back one step.
void LevelComp3Anim::stageIn() {
    float t = 0;
    grow(progressArea, 0.9f, t);
    if (plus) {
        grow(skinProgress, 1, t += kStep);
        grow(earnedPanel, 0.7f, t += kStep);
    } else {
        grow(earnedPanel, 0.9f, t += kStep);
    }
    t += kStep;
    grow(multiplierPanel, 1, t);
    grow(multiplierButton, 1, t);
    // The needle comes with its bar.
    engine::ObjRef needle = cursor;
    scene().tweens().delayedCall(t + kStep, [needle] { show(needle, true); });
    grow(continueButton, 1, t + kStep);
}

// A start time above zero becomes an offset in a sequence of the part's own.
void LevelComp3Anim::grow(engine::ObjRef o, float to, float at) {
    if (!o) return;
    engine::Tweens& tweens = scene().tweens();
    if (at <= 0) {
        tweens.scale(o, to, kStep);
        return;
    }
    engine::Sequence s = tweens.sequence();
    s.insert(at, tweens.scale(o, to, kStep));
}

}  // namespace tumbrix
