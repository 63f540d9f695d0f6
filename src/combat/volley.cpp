/*
 * Gives the volley loop its two tests of the ball and builds single bullets. The tests read the
 * hub afresh on each call, so a volley follows the ball's state at that moment.
 */
#include "combat/volley.h"

#include "combat/bullet_mover.h"
#include "combat/combat_effects.h"
#include "core/global_variables.h"
#include "levels/level_generator.h"
#include "platform/scene/game_object.h"
#include "platform/scene/scene.h"

namespace tumbrix {

bool ballShown() {
    GlobalVariables* hub = GlobalVariables::instance;
    return hub && hub->player && hub->player->activeInHierarchy();
}

// Not the opposite of ballShown: a hidden ball is neither shown nor gone, so the loop skips
// volleys but keeps running.
bool ballGone() {
    GlobalVariables* hub = GlobalVariables::instance;
    return !hub || !hub->player;
}

engine::ObjRef fireBullet(engine::ObjRef bullet, engine::ObjRef barrel, engine::ObjRef muzzle,
                          float speed) {
    GlobalVariables* hub = GlobalVariables::instance;
    // Without a hub or level generator the parent stays empty and the shot is still made.
    engine::ObjRef parent =
        hub && hub->levelGenerator ? hub->levelGenerator->spawnAreaBullets : engine::ObjRef{};
    const engine::Vec3 at = muzzle->position();
    engine::ObjRef shot =
        bullet->scene().instantiate(bullet, engine::Vec3{at.x, at.y, 0}, 0, parent);
    if (auto* mover = shot->getComponent<BulletMover>()) {
        // The aim comes from two positions, not from the barrel's rotation, so barrel and muzzle
        // must lie apart.
        mover->direction = engine::Vec3{unitTowards(barrel->position().xy(), at.xy()), 0};
        mover->speed = speed;
    }
    return shot;
}

}  // namespace tumbrix
