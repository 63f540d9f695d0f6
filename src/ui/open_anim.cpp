/*
 * Plays a two-part scale tween on its own object at each opening, after cancelling the previous
 * one.
 */
#include "ui/open_anim.h"

#include "platform/scene/game_object.h"
#include "platform/scene/scene.h"
#include "platform/tween/tween_sequence.h"
#include "platform/tween/tweens.h"

namespace tumbrix {

void OpenAnim::onEnable() {
    engine::ObjRef self = obj();
    engine::Tweens& tweens = scene().tweens();
    tweens.killTweensOf(self);
    self->setLocalScale(0);
    engine::Vec3 rest{scalex, scaley, scalez};
    engine::Vec3 over{scalex + kOvershoot, scaley + kOvershoot, scalez + kOvershoot};
    engine::Sequence s = tweens.sequence();
    // Speed is the duration of each part: the defaults reach 1.1 at 0.3 seconds and settle at 1 by
    // 0.6.
    s.append(tweens.scale(self, over, speed)).append(tweens.scale(self, rest, speed));
}

}  // namespace tumbrix
