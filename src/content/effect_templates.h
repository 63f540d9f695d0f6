#pragma once
// Short-lived world templates: hit and smoke effects, the near-miss exclamation, floating
// scores, the flag, the coin and the bonus gift.

#include "content/game_content.h"

namespace tumbrix::content {

/// The ball's two destroy effects (normal and aggression mode).
struct HitEffects {
    engine::ObjRef normal;
    engine::ObjRef agression;
};

/// Builds the effect templates and hands them to the hub, the score manager and the wow
/// manager; sets the score values. Returns the ball's destroy effects.
HitEffects buildEffectTemplates(GameContent& c);

}  // namespace tumbrix::content
