/*
 * Moves an ally along with the ball and fires its barrels on a timer. Each frame update() stores a
 * direction in movement, and fixedUpdate() applies it to the body at a speed picked from the
 * height gap. The volleys run apart from this in a routine started by onEnable(). While the ball
 * is hidden, the ally neither moves nor fires.
 */
#include "combat/protector_ai.h"

#include <cmath>

#include "combat/bullet_mover.h"
#include "combat/combat_effects.h"
#include "core/global_variables.h"
#include "levels/level_generator.h"
#include "platform/input/camera.h"
#include "platform/physics/rigidbody2d.h"
#include "platform/routine/time.h"
#include "platform/scene/game_object.h"
#include "platform/scene/scene.h"

namespace tumbrix {

namespace {

// The follow point may sit at another depth than the ally; the step only uses the plane
// part of the 3D direction, as the body moves in the plane.
engine::Vec2 planeOfUnitTowards(engine::Vec3 from, engine::Vec3 to) {
    engine::Vec3 d = to - from;
    float length = std::sqrt(d.x * d.x + d.y * d.y + d.z * d.z);
    // At the follow point the length is close to zero, so a zero vector stands in for the division
    // and the ally stays put.
    if (length < 0.00001f) return {};
    // An offset of (3, 0, 4) has length 5 and gives (0.6, 0), so a depth difference shortens the
    // step in the plane.
    return {d.x / length, d.y / length};
}

}  // namespace

void ProtectorAI::awake() {
    protectorPoint = {};
    if (engine::Camera* cam = scene().mainCamera())
        protectorPoint = cam->gameObject().find("protectorpoint");
    active = true;
    rb = gameObject().getComponent<engine::Rigidbody2D>();
    // Or-ing the flag in keeps the constraints the body already has.
    if (rb) rb->constraints |= engine::Constraints::FreezeRotation;
}

void ProtectorAI::onEnable() {
    startRoutine(spawnProcess());
}

void ProtectorAI::update() {
    if (!ballShown() || !protectorPoint) return;
    const engine::Vec3 ball = GlobalVariables::instance->player->position();
    const engine::Vec3 point = protectorPoint->position();
    const engine::Vec3 follow{ball.x, point.y, point.z};
    if (aboveTheView()) regroup(follow.xy());
    movement = planeOfUnitTowards(gameObject().position(), follow);
}

bool ProtectorAI::aboveTheView() const {
    engine::Camera* cam = scene().mainCamera();
    if (!cam) return false;
    // orthographicSize is half the view's height: with the camera at y 10 and size 5 the top is
    // 15, and the ally regroups above 16.
    const float top = cam->gameObject().position().y + cam->orthographicSize;
    return gameObject().position().y > top + kRegroupMargin;
}

void ProtectorAI::regroup(engine::Vec2 at) {
    if (rb)
        rb->setPosition(at);
    else
        gameObject().setPosition(at);
}

void ProtectorAI::fixedUpdate() {
    // With the ball gone (waiting for a retry) the ally holds still.
    if (!active || !rb || !ballShown()) return;
    const float gap = GlobalVariables::instance->player->position().y - rb->position().y;
    // With the ball at y 10 and the ally at y 6 the gap is 4, above 3.5, so the fast speed
    // applies. A ball below the ally gives a negative gap and the normal speed.
    const float speed = gap > kCatchUpGap ? kCatchUpSpeed : moveSpeed;
    rb->movePosition(rb->position() + movement * (speed * time().deltaTime()));
}

engine::Routine ProtectorAI::spawnProcess() {
    for (;;) {
        co_await engine::wait(timeBtwShots);
        GlobalVariables* hub = GlobalVariables::instance;
        // A missing hub or ball ends the loop until the next onEnable(), while a hidden ball or no
        // barrels in use only skips this round.
        if (!hub || !hub->player) co_return;
        if (!hub->player->activeInHierarchy() || namluCount <= 0) continue;
        spawner(namlu, firePoint);
        if (namluCount > 1) spawner(namlu2, firePoint2);
        if (namluCount > 2) spawner(namlu3, firePoint3);
        if (namluCount > 3) spawner(namlu4, firePoint4);
    }
}

void ProtectorAI::spawner(engine::ObjRef barrel, engine::ObjRef muzzle) {
    if (disableFire || !active || !barrel || !muzzle) return;
    // Set before the bullet check, so the interval takes hold even when there is no template to
    // fire.
    timeBtwShots = startTimeBtwShots;
    if (!bullet) return;

    GlobalVariables* hub = GlobalVariables::instance;
    engine::ObjRef parent =
        hub && hub->levelGenerator ? hub->levelGenerator->spawnAreaBullets : engine::ObjRef{};
    const engine::Vec3 at = muzzle->position();
    engine::ObjRef shot = scene().instantiate(bullet, engine::Vec3{at.x, at.y, 0}, 0, parent);
    // Enemies take hits from this tag and the ball ignores it, whatever the template says.
    shot->setTag("allybullet");
    if (auto* mover = shot->getComponent<BulletMover>()) {
        mover->direction = engine::Vec3{unitTowards(barrel->position().xy(), at.xy()), 0};
        mover->speed = bulletSpeed;
    }
}

bool ProtectorAI::ballShown() const {
    GlobalVariables* hub = GlobalVariables::instance;
    return hub && hub->player && hub->player->activeInHierarchy();
}

}  // namespace tumbrix
