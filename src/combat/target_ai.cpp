/*
 * Counts collisions with the object named "player" and breaks the target once damage reaches
 * health. Score, shake and hit effect come before that check. The breaking hit then goes on to
 * spawn the flag effect, lower the level's enemy count and open the reward, and destroys the
 * object last.
 */
#include "combat/target_ai.h"

#include "combat/combat_effects.h"
#include "core/global_variables.h"
#include "economy/score_manager.h"
#include "levels/building_manager.h"
#include "levels/level_generator.h"
#include "platform/physics/collision2d.h"
#include "platform/scene/game_object.h"
#include "platform/scene/scene.h"

namespace tumbrix {

void TargetAI::onCollisionEnter(const engine::Collision2D& collision) {
    engine::ObjRef ball = collision.gameObject;
    if (!ball || ball->name() != "player") return;
    GlobalVariables* hub = GlobalVariables::instance;
    if (!hub) return;

    // Every ball contact scores as a kill, the breaking one too.
    if (hub->scoreManager) hub->scoreManager->applyEnemyKillScore(gameObject().position());
    shake(0.15f, 0.2f);
    const engine::Vec3 ballAt = ball->position();
    spawnHitEffect(*hub, ballDestroyEffect(*hub), ballAt);

    damage += 1;
    // With health 4, hits one to three return here and the fourth goes on to break the target.
    if (damage < health) return;
    if (hub->flagEffect)
        scene().instantiate(hub->flagEffect, engine::Vec3{ballAt.x, ballAt.y, 0}, 0);
    if (hub->levelGenerator) hub->levelGenerator->enemyLeft -= 1;
    if (hub->buildingManager) {
        hub->buildingManager->showRewardPanel();
        hub->buildingManager->increaseFlag();
    }
    gameObject().destroy();
}

void TargetAI::shake(float duration, float magnitude) {
    startRoutine(ShakeNow(duration, magnitude));
}

engine::Routine TargetAI::ShakeNow(float duration, float magnitude) {
    return shakeInPlace(obj(), duration, magnitude);
}

}  // namespace tumbrix
