/*
 * Resets the panel on each opening, grows the earnings group first and the rank group one step
 * later. Meanwhile a routine writes the rank text, counting down to the rank in the permanent
 * data. That routine runs beside the tweens, and its handle is kept so the next opening can stop
 * it.
 */
#include "ui/level_comp4_anim.h"

#include <exception>
#include <string>

#include "core/global_variables.h"
#include "core/perm_data.h"
#include "platform/scene/game_object.h"
#include "platform/scene/scene.h"
#include "platform/tween/tween_sequence.h"
#include "platform/tween/tweens.h"
#include "platform/widgets/text.h"

namespace tumbrix {

void LevelComp4Anim::onEnable() {
    engine::Tweens& tweens = scene().tweens();
    const engine::ObjRef first[] = {earnedVal, goldIcon, earnedText, continueBut};
    const engine::ObjRef second[] = {rankVal, rankIcon, rankText};
    for (const engine::ObjRef& o : first)
        if (o) {
            tweens.killTweensOf(o);
            o->setLocalScale(0);
        }
    for (const engine::ObjRef& o : second)
        if (o) {
            tweens.killTweensOf(o);
            o->setLocalScale(0);
        }
    for (const engine::ObjRef& o : first)
        if (o) tweens.scale(o, 1, kStep);
    for (const engine::ObjRef& o : second)
        if (o) tweens.sequence().insert(kStep, tweens.scale(o, 1, kStep));

    // Two counts running together would write to the same text. An exception from the stop is
    // swallowed so that the new count still starts.
    try {
        stopRoutine(rankAnimCR);
    } catch (const std::exception&) {
    }
    rankAnimCR = startRoutine(rankAnim());
}

engine::Routine LevelComp4Anim::rankAnim() {
    const GlobalVariables* hub = GlobalVariables::instance;
    int r = hub && hub->permData ? hub->permData->rankVal : 0;
    showRank("# - ");
    co_await engine::wait(kStep);
    if (r == 0) {
        showRank("# - ");
        co_return;
    }
    // Rank 120 counts from 170 down to 120, with 0.02 second waits until 9 are left, then 0.1, and
    // 0.3 for the last five, about 2.7 seconds in all.
    for (int i = r + kCountFrom; i >= r; --i) {
        showRank("#" + std::to_string(i));
        if (i == r) co_return;
        int left = i - r;
        co_await engine::wait(left > 9 ? 0.02 : left > 5 ? 0.1 : 0.3);
    }
}

void LevelComp4Anim::showRank(const std::string& text) {
    if (rankTextVal) rankTextVal->setText(text);
}

}  // namespace tumbrix
