#pragma once
// Small pieces shared by the things that get hit: the ball's destroy effect, hit effects
// placed in front of the arena, and the shake of a hit object.

#include "platform/base/math.h"
#include "platform/routine/routine.h"
#include "platform/scene/obj_ref.h"

namespace tumbrix {

class GlobalVariables;

/// The ball's current destroy effect; none while the ball carries none.
engine::ObjRef ballDestroyEffect(const GlobalVariables& hub);

/// An instance of `effect` at `at` under the environment parent, pulled to z = -2 so it
/// draws over the arena. None when there is no effect to place.
engine::ObjRef spawnHitEffect(const GlobalVariables& hub, engine::ObjRef effect, engine::Vec3 at);

/// Jitters `target` around where it stood for `duration` seconds of frame time, forcing the
/// time scale back to 1 on every frame (a hit breaks the slow motion), then puts it back.
engine::Routine shakeInPlace(engine::ObjRef target, float duration, float magnitude);

/// Unit vector from `from` to `to`; zero when the points are closer than 0.00001.
engine::Vec2 unitTowards(engine::Vec2 from, engine::Vec2 to);

}  // namespace tumbrix
