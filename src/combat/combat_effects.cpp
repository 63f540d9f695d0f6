/*
 * Helpers for hits that keep no state between calls. The two effect functions return an empty
 * reference when there is nothing to show, so the result of one can go straight into the other.
 * The shake is a routine spread over frames, so it has to allow for its target vanishing.
 */
#include "combat/combat_effects.h"

#include <cmath>

#include "combat/player_control.h"
#include "core/global_variables.h"
#include "levels/level_generator.h"
#include "platform/scene/game_object.h"
#include "platform/scene/scene.h"

namespace tumbrix {

engine::ObjRef ballDestroyEffect(const GlobalVariables& hub) {
    if (!hub.player) return {};
    const PlayerControl* ball = hub.player->getComponent<PlayerControl>();
    return ball ? ball->destroyEffect : engine::ObjRef{};
}

engine::ObjRef spawnHitEffect(const GlobalVariables& hub, engine::ObjRef effect, engine::Vec3 at) {
    if (!effect) return {};
    engine::ObjRef parent =
        hub.levelGenerator ? hub.levelGenerator->spawnAreaEnvironment : engine::ObjRef{};
    engine::ObjRef fx = effect->scene().instantiate(effect, at, 0, parent);
    engine::Vec3 p = fx->position();
    fx->setPosition(engine::Vec3{p.x, p.y, -2});
    return fx;
}

engine::Routine shakeInPlace(engine::ObjRef target, float duration, float magnitude) {
    if (!target) co_return;
    engine::Scene& scene = target->scene();
    // Every offset is taken from this fixed origin, so the jitter does not add up; magnitude 0.2
    // moves it at most 0.1 per axis.
    const engine::Vec3 origin = target->position();
    float elapsed = 0;
    while (elapsed < duration) {
        scene.time().setTimeScale(1);
        float u = scene.random().range(-0.5f, 0.5f);
        float v = scene.random().range(-0.5f, 0.5f);
        target->setPosition(origin + engine::Vec3{u * magnitude, v * magnitude, 0});
        elapsed += scene.time().deltaTime();
        co_await engine::nextFrame();
        // The target may have been destroyed during the wait.
        if (!target) co_return;
    }
    target->setPosition(origin);
}

engine::Vec2 unitTowards(engine::Vec2 from, engine::Vec2 to) {
    engine::Vec2 d = to - from;
    float len = d.length();
    // The threshold avoids dividing by zero; (0, 0) to (3, 4) gives (0.6, 0.8).
    return len > 0.00001f ? d / len : engine::Vec2{};
}

}  // namespace tumbrix
