/*
 * Runs an enemy from dormant to destroyed. start() tunes it to the level and starts the volley
 * routine; update() wakes it and works out the heading to the ball, which fixedUpdate() turns into
 * movement. The active flag gates both drifting and firing, though not turning. applyHit() counts
 * damage, reports to the hub's managers and destroys the object on the last hit, and
 * onCollisionEnter() follows a kill with the area check. The managers are optional here and tested
 * before use.
 */
#include "combat/enemy_ai.h"

#include <algorithm>
#include <cmath>
#include <exception>
#include <optional>

#include "combat/agression_manager.h"
#include "combat/combat_effects.h"
#include "combat/player_control.h"
#include "combat/volley.h"
#include "core/global_variables.h"
#include "device/haptic_pulse.h"
#include "economy/score_manager.h"
#include "levels/collectable_manager.h"
#include "levels/level_generator.h"
#include "platform/base/error.h"
#include "platform/base/log.h"
#include "platform/input/camera.h"
#include "platform/physics/collision2d.h"
#include "platform/physics/rigidbody2d.h"
#include "platform/scene/game_object.h"
#include "platform/scene/scene.h"
#include "playfield/area_manager.h"
#include "ui/progress_manager.h"
#include "ui/tutorial_manager.h"

namespace tumbrix {

namespace {

// Easy-pack tuning, applied top to bottom so later rows win. A boss's tag "enemyboss" holds
// both "enemy" and "boss", so a boss can match rows of both kinds.
struct EasyRule {
    // A row applies when the level equals levelA or levelB; the two are not a range. Empty
    // optionals leave the enemy's value alone.
    int levelA;
    int levelB;
    bool byName;  // match the object name, else the tag
    const char* part;
    std::optional<float> rotSpeed;
    std::optional<float> moveSpeed;
    std::optional<float> interval;
    std::optional<float> bulletSpeed;
    std::optional<int> health;
};

// For a boss tagged enemyboss on level 1, the enemy row sets the interval to 1.5 and the boss row
// after it raises it to 2.0, so row order matters.
const EasyRule kEasyRules[] = {
    {4, 4, true, "hitterenemy", 0.5f, 0.2f, 1.2f, 3.0f, {}},
    {4, 4, false, "boss", {}, {}, 2.0f, 3.0f, 3},
    {1, 2, false, "enemy", {}, 0.5f, 1.5f, 2.0f, {}},
    {1, 2, false, "boss", {}, 0.5f, 2.0f, 2.0f, {}},
    {7, 7, false, "boss", {}, 0.5f, 2.2f, 2.0f, {}},
    {7, 7, false, "enemy", {}, 0.5f, 1.5f, 2.0f, {}},
};

// Signed turn in degrees, from -180 to 180. From 350 to 10 the difference is -340, which becomes
// 20, so the body crosses 0 instead of going the long way round.
float shortestDelta(float from, float to) {
    float d = std::fmod(to - from, 360.0f);
    if (d > 180) d -= 360;
    if (d < -180) d += 360;
    return d;
}

}  // namespace

// ---- initialisation ----

void EnemyAI::start() {
    active = false;
    enemyactivepoint = {};
    if (engine::Camera* cam = scene().mainCamera())
        enemyactivepoint = cam->gameObject().find("enemyactivepoint");
    rb = gameObject().getComponent<engine::Rigidbody2D>();
    startRoutine(spawnProcess());

    // Order matters: each step may overwrite what the one before it set, so the level base comes
    // first and the late-level values have the last word.
    if (GlobalVariables* hub = GlobalVariables::instance) {
        applyLevelBase(*hub);
        applyEasyPack(*hub);
        applyLateLevel(*hub);
    }
    if (startMovePoint) targetMovePoint = startMovePoint->position();
}

void EnemyAI::applyLevelBase(GlobalVariables& hub) {
    // Every enemy of a level resets the ball's lives as it starts: 15 early on, 6 later.
    int lives = 6;
    if (hub.level < 5) {
        moveSpeed = 0.2f;
        startTimeBtwShots = 2.0f;
        bulletSpeed = 2.0f;
        lives = 15;
    }
    if (hub.player)
        if (auto* ball = hub.player->getComponent<PlayerControl>()) ball->life = lives;
}

// On level 4 with the pack on, a hitterenemy arrives from applyLevelBase() with interval 2.0 and
// bullet speed 2.0, and its row makes them 1.2 and 3.0.
void EnemyAI::applyEasyPack(const GlobalVariables& hub) {
    if (!hub.easypackV1) return;
    try {
        for (const EasyRule& r : kEasyRules) {
            if (hub.level != r.levelA && hub.level != r.levelB) continue;
            if (!(r.byName ? nameHas(r.part) : tagHas(r.part))) continue;
            if (r.rotSpeed) rotSpeed = *r.rotSpeed;
            if (r.moveSpeed) moveSpeed = *r.moveSpeed;
            if (r.interval) startTimeBtwShots = *r.interval;
            if (r.bulletSpeed) bulletSpeed = *r.bulletSpeed;
            if (r.health) health = *r.health;
        }
    } catch (const std::exception& e) {
        engine::log(e.what());
    }
}

void EnemyAI::applyLateLevel(const GlobalVariables& hub) {
    if (!nameHas("enemy1") && !nameHas("threehead") && !nameHas("twogunner")) return;
    const int level = hub.level;
    if (hub.nohardafter20on) {
        // Softened: only ever slows the fire down.
        if (level >= 21) {
            // An interval of 0.4 and a speed of 5 become 0.55 and 4, while 1.0 and 3 stay as they
            // are.
            startTimeBtwShots = std::max(startTimeBtwShots, 0.55f);
            bulletSpeed = std::min(bulletSpeed, 4.0f);
        }
        if (level >= 50) {
            startTimeBtwShots = std::max(startTimeBtwShots, 0.35f);
            bulletSpeed = std::min(bulletSpeed, 6.0f);
        }
    } else {
        if (level >= 21) startTimeBtwShots = 0.55f;
        // A level of 50 or more passes both tests, so 0.35 replaces the 0.55 just set. Levels 21
        // to 49 keep their bullet speed.
        if (level >= 50) {
            startTimeBtwShots = 0.35f;
            bulletSpeed = 6.0f;
        }
    }
}

// ---- frame and physics steps ----

void EnemyAI::update() {
    if (enemyactivepoint && enemyactivepoint->position().y > gameObject().position().y)
        active = true;
    if (!ballShown()) return;
    engine::Vec2 me = gameObject().position().xy();
    engine::Vec2 ball = GlobalVariables::instance->player->position().xy();
    float target = std::atan2(ball.y - me.y, ball.x - me.x) * engine::kRad2Deg;
    turnTowards(target, rotSpeed * time().deltaTime());
    movement = unitTowards(me, ball);
}

void EnemyAI::fixedUpdate() {
    if (rb) {
        // The constraints are set again on every step, so a change made elsewhere does not last.
        // Freezing the position leaves rotation free, which lets a dormant enemy still turn.
        if (active) {
            rb->constraints = engine::Constraints::None;
            if (ballShown()) move(movement);
        } else {
            rb->constraints = engine::Constraints::FreezePosition;
        }
    }
    if (tutorial && leftMovePoint && rightMovePoint) {
        float x = gameObject().position().x;
        // The target changes only once the enemy is past a marker, and then to the opposite one;
        // between the markers it keeps its course.
        if (x < leftMovePoint->position().x)
            targetMovePoint = rightMovePoint->position();
        else if (x > rightMovePoint->position().x)
            targetMovePoint = leftMovePoint->position();
    }
}

void EnemyAI::move(engine::Vec2 direction) {
    if (!rb) return;
    // On patrol the direction passed in is dropped, and both drift and turn aim at
    // targetMovePoint.
    if (tutorial) {
        engine::Vec2 me = rb->position();
        direction = unitTowards(me, targetMovePoint.xy());
        float target =
            std::atan2(targetMovePoint.y - me.y, targetMovePoint.x - me.x) * engine::kRad2Deg;
        turnTowards(target, rotSpeed * time().deltaTime());
    }
    rb->movePosition(rb->position() + direction * (moveSpeed * time().deltaTime()));
}

void EnemyAI::turnTowards(float targetDegrees, float t) {
    if (!rb) return;
    float current = rb->rotation();
    rb->moveRotation(current + shortestDelta(current, targetDegrees) * engine::clamp01(t));
}

// ---- firing ----

engine::Routine EnemyAI::spawnProcess() {
    return volleyLoop(this);
}

void EnemyAI::spawner(engine::ObjRef barrel, engine::ObjRef muzzle) {
    if (disableFire || !active || !barrel || !muzzle) return;
    // Hiding the part a barrel sits on (a broken-off gun) silences just that barrel.
    engine::ObjRef mount = barrel->parent();
    if (!mount || !mount->activeSelf()) return;
    // Set once a barrel passes the tests above, even without a bullet template; a silenced barrel
    // leaves it alone.
    timeBtwShots = startTimeBtwShots;
    if (!bullet) return;
    fireBullet(bullet, barrel, muzzle, bulletSpeed)->setName("b_" + gameObject().name());
}

// ---- hits ----

bool EnemyAI::applyHit() {
    // A killed enemy stays in the world until the frame ends, and the physics steps left in
    // the frame may touch it again: it must not die (and be counted) twice.
    if (gameObject().destroyPending()) return false;
    GlobalVariables* hub = GlobalVariables::instance;
    // Counted before the comparison: with health 3 the first two hits return false and the third
    // kills.
    damage += 1;
    if (hub && hub->agressionManager) hub->agressionManager->addHit();
    hapticPulse(scene());
    startRoutine(ShakeNow(0.15f, 0.2f));

    const engine::Vec3 at = gameObject().position();
    if (damage < health) {
        if (hub && hub->scoreManager) {
            if (isBoss())
                hub->scoreManager->applyBossHitScore(at);
            else
                hub->scoreManager->applyEnemyHitScore(at);
        }
        // Each hit survived adds one more smoke loop.
        startRoutine(damageEffect());
        return false;
    }

    if (hub) {
        // The count drops before the managers run, so any of them that reads it finds this enemy
        // already gone.
        if (hub->levelGenerator) hub->levelGenerator->enemyLeft -= 1;
        if (hub->tutorialManager) hub->tutorialManager->checkTutorialEnd();
        if (hub->progressManager) hub->progressManager->checkProgress();
        if (hub->scoreManager) {
            if (isBoss()) {
                hub->scoreManager->applyBossKillScore(at);
            } else {
                hub->scoreManager->applyEnemyKillScore(at);
                if (hub->collectableManager) hub->collectableManager->generateItem(obj());
            }
        }
    }
    gameObject().destroy();
    return true;
}

void EnemyAI::shake(float duration, float magnitude) {
    startRoutine(ShakeNow(duration, magnitude));
}

engine::Routine EnemyAI::ShakeNow(float duration, float magnitude) {
    return shakeInPlace(obj(), duration, magnitude);
}

engine::Routine EnemyAI::damageEffect() {
    // Tested before each puff, so a loop that wakes after the kill ends without adding smoke.
    while (!gameObject().destroyPending()) {
        GlobalVariables* hub = GlobalVariables::instance;
        if (hub && hub->injuryEffect) {
            engine::ObjRef parent =
                hub->levelGenerator ? hub->levelGenerator->spawnAreaEnvironment : engine::ObjRef{};
            engine::Vec3 p = gameObject().position();
            scene().instantiate(hub->injuryEffect, engine::Vec3{p.x, p.y, 0}, 0, parent);
        }
        co_await engine::wait(0.5);
    }
}

void EnemyAI::onCollisionEnter(const engine::Collision2D& collision) {
    engine::ObjRef other = collision.gameObject;
    if (!other) return;
    if (!other->compareTag("allybullet") && !other->compareTag("spear")) return;
    // Read before applyHit(), so the effect's place does not depend on what the hit sets off.
    const engine::Vec3 otherAt = other->position();
    if (!applyHit()) return;

    GlobalVariables* hub = GlobalVariables::instance;
    if (!hub) return;
    spawnHitEffect(*hub, ballDestroyEffect(*hub), otherAt);
    // The kill may have emptied the area: open it (or end the level) now.
    try {
        AreaManager* area =
            hub->currentArea ? hub->currentArea->getComponent<AreaManager>() : nullptr;
        // Thrown so that a missing manager takes the same way out as a failed check, ending in
        // resetLevelUpY().
        if (!area) throw engine::MissingObject("No area manager on the current area");
        area->checkUpperLock(obj());
    } catch (const std::exception&) {
        engine::log("****LEVELUPY RESET!");
        hub->resetLevelUpY();
    }
}

// ---- small tests ----

bool EnemyAI::isBoss() const {
    return gameObject().compareTag("enemyboss");
}

bool EnemyAI::nameHas(const std::string& part) const {
    return gameObject().name().find(part) != std::string::npos;
}

bool EnemyAI::tagHas(const std::string& part) const {
    return gameObject().tag().find(part) != std::string::npos;
}

}  // namespace tumbrix
