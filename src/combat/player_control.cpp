/*
 * Turns pointer input into flings, and contacts into scores, wounds or death. On a frame, update()
 * first brings the ball back inside the camera bounds, then runs press, hold and release. Press
 * stores offsets and a start point, hold derives angle and strength from them, and release makes
 * one force of the result, so that order matters. Contacts are sorted by tag; harmful ones spend
 * shield, then lives, then end the run. Changes to the life count pass through setLifeEffect(),
 * which keeps overlays, heal timer and injury loop in step with it.
 */
#include "combat/player_control.h"

#include <algorithm>
#include <cmath>
#include <string>

#include "ads/ad_manager.h"
#include "combat/agression_manager.h"
#include "combat/enemy_ai.h"
#include "combat/time_manager.h"
#include "core/global_variables.h"
#include "core/perm_data.h"
#include "core/visibility.h"
#include "device/haptic_pulse.h"
#include "economy/score_manager.h"
#include "economy/skin_manager.h"
#include "levels/collectable_manager.h"
#include "levels/level_generator.h"
#include "platform/base/error.h"
#include "platform/base/log.h"
#include "platform/input/camera.h"
#include "platform/physics/collider2d.h"
#include "platform/physics/collision2d.h"
#include "platform/physics/rigidbody2d.h"
#include "platform/render/sprite_renderer.h"
#include "platform/scene/scene.h"
#include "platform/services/analytics.h"
#include "playfield/area_manager.h"

namespace tumbrix {

using engine::ObjRef;
using engine::Vec2;
using engine::Vec3;

namespace {

// Scaled down to `maxLength` when longer, all three components.
Vec3 clampLength(Vec3 v, float maxLength) {
    // A vector within the limit, the zero vector included, comes back unchanged, so the division
    // only sees a length above maxLength. With a limit of 5, (6, 8, 0) has length 10 and becomes
    // (3, 4, 0).
    float len = v.length();
    return len > maxLength ? v * (maxLength / len) : v;
}

}  // namespace

// ---- lifecycle ----

void PlayerControl::awake() {
    reset();
}

// The ball can be hidden in mid-aim, before a release has lifted the slow motion, so the time
// scale is restored here too.
void PlayerControl::onDisable() {
    time().setTimeScale(1);
    // Hiding ends the ball's routines; forget their handles.
    recoverCR = {};
    damageCR = {};
}

void PlayerControl::onDestroy() {
    time().setTimeScale(1);
}

void PlayerControl::reset() {
    rgd = gameObject().getComponent<engine::Rigidbody2D>();
    stopBody();
    // The time scale is set back to 1 just below, so what lasts from this call is the finer fixed
    // step, and only if a level is being played.
    slowMotion();
    gameObject().setRotation(90);
    time().setTimeScale(1);
    stopBody();
    resetLife();
}

void PlayerControl::stopBody() {
    if (!rgd) return;
    rgd->setVelocity({0, 0});
    rgd->setAngularVelocity(0);
}

void PlayerControl::slowMotion() {
    if (timeManager) timeManager->DoSLowMotion();
}

Vec3 PlayerControl::ballPosition() const {
    return gameObject().position();
}

// ---- every frame ----

void PlayerControl::update() {
    // Runs before the pointer steps so that a press in this frame measures its offsets from the
    // corrected position.
    recoverFromEdges();
    const engine::Input& in = input();
    if (in.pointerDown()) onPress();
    // A press and release inside one frame still aims once, so the release flings from
    // this press and not from the one before.
    if (in.pointerHeld() || in.pointerDown()) onHold();
    if (in.pointerUp()) onRelease();
}

void PlayerControl::recoverFromEdges() {
    Vec3 p = ballPosition();
    if (camBottom &&
        (p.y < camBottom->position().y || (startBottom && p.y < startBottom->position().y))) {
        // Whichever lower bound was crossed, the ball lands one unit above camBottom. Its speed is
        // cleared before the push of 20000 * 0.6 = 12000, so the fall does not eat into the kick.
        gameObject().setPosition(Vec3{p.x, camBottom->position().y + 1, p.z});
        stopBody();
        if (rgd) rgd->addForce(Vec2{0, 1} * kForceScale * 0.6f);
        // Read again so that the top check judges the moved ball.
        p = ballPosition();
    }
    if (camTop && p.y > camTop->position().y) {
        gameObject().setPosition(Vec3{p.x, camTop->position().y - 1, p.z});
        stopBody();
        if (rgd) rgd->addForce(Vec2{0, -1} * kForceScale * 0.5f);
    }
}

void PlayerControl::onPress() {
    stopBody();
    if (movable) slowMotion();
    Vec3 pointer = input().mousePosition();
    Vec3 ball = ballPosition();
    // Subtracting these offsets in onHold() gives the ball's position at the press plus the
    // pointer's travel. With the ball at (2, 3) and a press at pixel (400, 300) they are 398 and
    // 297; dragging to (420, 300) then aims at (22, 3).
    deltaX = pointer.x - ball.x;
    deltaY = pointer.y - ball.y;
    // Without a main camera, startPos keeps its value from an earlier press.
    if (engine::Camera* cam = scene().mainCamera())
        startPos = cam->screenToWorldPoint(Vec3{pointer.x, pointer.y, cam->nearClipPlane});
    show(arrow, true);
}

void PlayerControl::onHold() {
    // Repeated while held, so slow motion also sets in when movable turns true in the middle of a
    // hold.
    if (movable) slowMotion();
    Vec3 pointer = input().mousePosition();
    // Pixels and world units mix here on purpose: the aim is the ball's offset from the
    // press point plus the pointer's travel in pixels.
    movepos3 = Vec3{pointer.x - deltaX, pointer.y - deltaY, 0};
    // The depth of startPos counts in this length, while the angle uses x and y alone.
    distance = (startPos - movepos3).length();
    angle = AngleBetweenTwoPoints(startPos.xy(), movepos3.xy());
    gameObject().setRotation(angle);
    if (arrow) arrow->setRotation(angle);
    // Raw drag becomes strength: 65 gives 65 * 0.4 / 130 = 0.2, and 130 or more gives 0.4.
    distance = std::min(distance * kMaxStrength / kFullDrag, kMaxStrength);
    if (arrow) {
        Vec3 s = arrow->localScale();
        arrow->setLocalScale(Vec3{distance, s.y, s.z});
        arrow->setPosition(ballPosition());
    }
}

// Uses the aim left by the last onHold(). The vector is capped at 5 but strength keeps growing up
// to a drag of 130: a drag of 65 gives 5 * 20000 * 0.2 = 20000, and the ceiling is 40000. The body
// is stopped first, so speed gained during the hold does not add to the fling.
void PlayerControl::onRelease() {
    time().setTimeScale(1);
    stopBody();
    show(arrow, false);
    Vec3 force = clampLength(movepos3 - startPos, kMaxAim) * kForceScale * distance;
    if (movable && rgd) rgd->addForce(force.xy());
}

// The arc cosine yields 0 to 180 degrees, and the y comparison supplies the sign: from (0, 0) to
// (0, -2) the result is -90. Coinciding points give 0 instead of a division by zero.
float PlayerControl::AngleBetweenTwoPoints(Vec2 vec1, Vec2 vec2) {
    Vec2 d = vec2 - vec1;
    float len = d.length();
    if (len < 1e-15f) return 0;
    // Rounding can push the dot product slightly past 1, where acos would return NaN.
    float cosine = std::clamp(Vec2::dot(d * (1 / len), Vec2{1, 0}), -1.0f, 1.0f);
    float unsignedAngle = std::acos(cosine) * 57.29578f;
    return vec2.y < vec1.y ? -unsignedAngle : unsignedAngle;
}

// ---- lives ----

int PlayerControl::lifeAfterHit(int life) {
    // From 6 the count runs 5, 4, 3, 1, 0. A life of 2 is therefore reached by healing from 1, not
    // by a hit.
    return life == 3 ? 1 : life - 1;
}

void PlayerControl::resetLife() {
    GlobalVariables* hub = GlobalVariables::instance;
    life = 3;
    if (hub && hub->level <= 4 && hub->easyFirst5On) life = 6;
    setLifeEffect();
}

void PlayerControl::recoverLife() {
    life += 1;
    setLifeEffect();
}

// A failed stop must not keep the caller from starting the next routine, so the handle is cleared
// and the error dropped.
void PlayerControl::stopTimer(engine::RoutineHandle& h) {
    try {
        stopRoutine(h);
    } catch (const std::exception&) {
        h = {};
    }
}

// The overlay takes the shape of the current skin. If the skin or either sprite renderer is
// missing, it is still shown, with the shape it already had.
void PlayerControl::showOverlay(const ObjRef& overlay) {
    if (!overlay) return;
    overlay->setActive(true);
    GlobalVariables* hub = GlobalVariables::instance;
    if (!hub || !hub->skinManager || !hub->skinManager->currentSkin) return;
    const ObjRef& look = hub->skinManager->currentSkin->prefab;
    if (!look) return;
    auto* from = look->getComponent<engine::SpriteRenderer>();
    auto* to = overlay->getComponent<engine::SpriteRenderer>();
    if (from && to) to->copyShapeFrom(*from);
}

void PlayerControl::setLifeEffect() {
    switch (life) {
        case 0:
            show(life1, false);
            show(life2, false);
            showOverlay(life3);
            // The injury loop started at life 1 keeps running.
            stopTimer(recoverCR);
            // Life 0 is still alive: four ticks without another hit bring the ball back to life 1.
            recoverCR = startRoutine(recoverTimer(4));
            break;
        case 1:
        case 2:
            show(life3, false);
            if (life == 1) {
                show(life1, false);
                showOverlay(life2);
            } else {
                show(life2, false);
                showOverlay(life1);
            }
            // Both routines are stopped before new ones start, so a hit restarts the healing
            // countdown and two injury loops never overlap.
            stopTimer(recoverCR);
            stopTimer(damageCR);
            damageCR = startRoutine(damageEffect());
            recoverCR = startRoutine(recoverTimer(4));
            break;
        case 3:
        case 6:
            show(life1, false);
            show(life2, false);
            show(life3, false);
            // Healing ends at 3. The injury loop needs no stop here, since its own condition fails
            // once life reaches 3.
            stopTimer(recoverCR);
            break;
        default:
            // 4, 5 and above 6 are passed through on the way down.
            break;
    }
}

engine::Routine PlayerControl::recoverTimer(int seconds) {
    for (int i = 0; i < seconds; ++i) {
        GlobalVariables* hub = GlobalVariables::instance;
        // Read again for each tick, so a level change during the countdown alters the ticks that
        // remain. Four ticks take 4 s up to level 20 and 40 s beyond.
        float tick = hub && hub->level > 20 ? 10.0f : 1.0f;
        co_await engine::wait(tick);
    }
    // Up to life 2 this call starts the next timer and overwrites recoverCR while this routine is
    // still running, so it has to stay the last step.
    recoverLife();
}

engine::Routine PlayerControl::damageEffect() {
    while (life < 3) {
        GlobalVariables* hub = GlobalVariables::instance;
        if (hub && hub->injuryEffect) {
            Vec3 p = ballPosition();
            ObjRef parent =
                hub->levelGenerator ? hub->levelGenerator->spawnAreaEnvironment : ObjRef{};
            scene().instantiate(hub->injuryEffect, Vec3{p.x, p.y, 0}, 0, parent);
        }
        co_await engine::wait(0.5);
    }
}

void PlayerControl::vibrate() {
    hapticPulse(scene());
}

void PlayerControl::setAgressionDestroyEffect() {
    destroyEffect = destroyEffectAgression;
}

void PlayerControl::setNormalDestroyEffect() {
    destroyEffect = destroyEffectNormal;
}

// ---- contacts ----

void PlayerControl::spawnEffect(Vec3 at) {
    if (!destroyEffect) return;
    GlobalVariables* hub = GlobalVariables::instance;
    ObjRef parent =
        hub && hub->levelGenerator ? hub->levelGenerator->spawnAreaEnvironment : ObjRef{};
    ObjRef fx = scene().instantiate(destroyEffect, at, 0, parent);
    // In front of the arena.
    Vec3 p = fx->position();
    fx->setPosition(Vec3{p.x, p.y, -2});
}

void PlayerControl::logEvent(const std::string& name) {
    try {
        if (auto* a = scene().services().analytics) a->logEvent(name);
    } catch (const std::exception& e) {
        engine::log(std::string("***Level Log Err:") + e.what());
    }
}

void PlayerControl::onCollisionEnter(const engine::Collision2D& collision) {
    ObjRef other = collision.gameObject;
    if (!other) return;
    // The name checked is that of the touched collider's object, while the tags belong to
    // collision.gameObject. Being tested first, a "triangle" part hurts the ball even on an object
    // tagged "enemy".
    bool hazard = collision.collider &&
                  collision.collider->gameObject().name().find("triangle") != std::string::npos;
    if (other->compareTag("bullet") || hazard) {
        harmfulHit(other);
    } else if (other->compareTag("enemy") || other->compareTag("enemyboss")) {
        hitEnemy(other);
    } else if (other->compareTag("breakable")) {
        hitBreakable(other);
    } else if (other->compareTag("collectable")) {
        GlobalVariables* hub = GlobalVariables::instance;
        if (hub && hub->collectableManager) hub->collectableManager->collectItem(other);
    } else if (other->compareTag("bonus")) {
        touchBonus();
    }
}

void PlayerControl::harmfulHit(const ObjRef& other) {
    vibrate();
    if (shieldVal >= 1) {
        spawnEffect(ballPosition());
        shieldVal -= 1;
        return;
    }
    // Life 0 falls through to die(), so without shield or healing a ball with 3 lives dies on the
    // third hit (3, 1, 0, death) and one with 6 on the sixth.
    if (life >= 1) {
        if (GlobalVariables* hub = GlobalVariables::instance) hub->shakeCam();
        spawnEffect(ballPosition());
        life = lifeAfterHit(life);
        setLifeEffect();
        return;
    }
    die(other);
}

void PlayerControl::die(const ObjRef& other) {
    GlobalVariables* hub = GlobalVariables::instance;
    std::string name = other->name();
    time().setTimeScale(1);
    spawnEffect(ballPosition());
    gameObject().setActive(false);
    show(arrow, false);
    if (hub) {
        hub->shakeCam();
        hub->showRetryPanel();
    }
    engine::log("Destroyed By: " + name);
    try {
        // Without saved data the level is reported as 0, as in "fail_0_bullet" for an object named
        // "bullet".
        int saved = hub && hub->permData ? hub->permData->savedLevel : 0;
        if (auto* a = scene().services().analytics)
            a->logEvent("fail_" + std::to_string(saved) + "_" + name);
    } catch (const std::exception& e) {
        engine::log(std::string("***Level Log Err:") + e.what());
    }
}

// Only vertical speed counts: a fast sideways touch with a y speed of 0.05 is ignored as well.
void PlayerControl::hitEnemy(const ObjRef& enemy) {
    // A slow touch does nothing.
    if (!rgd || std::fabs(rgd->velocity().y) <= 0.1f) return;
    auto* ai = enemy->getComponent<EnemyAI>();
    if (!ai || !ai->applyHit()) return;
    spawnEffect(enemy->position());
    GlobalVariables* hub = GlobalVariables::instance;
    if (!hub) return;
    try {
        AreaManager* area =
            hub->currentArea ? hub->currentArea->getComponent<AreaManager>() : nullptr;
        // Thrown to reach the handler below, so a missing area manager and a failing lock check
        // both end in resetLevelUpY().
        if (!area) throw engine::MissingObject("No area manager on the current area");
        area->checkUpperLock(enemy);
    } catch (const std::exception&) {
        engine::log("****LEVELUPY RESET!");
        hub->resetLevelUpY();
    }
}

void PlayerControl::hitBreakable(const ObjRef& breakable) {
    auto* body = breakable->getComponent<engine::Rigidbody2D>();
    if (!body) return;
    // A piece that is already Dynamic was knocked loose before, so touching it again brings no
    // score, aggression hit or pulse.
    if (body->bodyType != engine::BodyType::Dynamic) {
        GlobalVariables* hub = GlobalVariables::instance;
        if (hub && hub->agressionManager) hub->agressionManager->addHit();
        spawnEffect(ballPosition());
        // It falls away.
        body->bodyType = engine::BodyType::Dynamic;
        body->collisionDetection = engine::CollisionDetection::Continuous;
        body->gravityScale = 1.5f;
        if (hub && hub->scoreManager) hub->scoreManager->applyEnemyKillScore(ballPosition());
        vibrate();
    }
    body->collisionDetection = engine::CollisionDetection::Continuous;
}

void PlayerControl::touchBonus() {
    logEvent("bonus_clicked");
    if (GlobalVariables* hub = GlobalVariables::instance) {
        hub->destroyBonusItem();
        if (hub->adManager) hub->adManager->showRewarded(AdManager::REWARD_TYPE_INGAMEBONUS);
    }
    engine::log("-----> BONUS");
}

void PlayerControl::onTriggerEnter(engine::Collider2D& other) {
    ObjRef gun = other.obj();
    if (!gun || !gun->compareTag("breakablegun")) return;
    GlobalVariables* hub = GlobalVariables::instance;
    // reset() leaves this count alone, so the cycle of five carries on across resets.
    breakableGunCount += 1;
    if (hub && hub->agressionManager) hub->agressionManager->addHit();
    spawnEffect(ballPosition());
    auto* body = gun->getComponent<engine::Rigidbody2D>();
    // A gun may come without a body; it needs one to fall.
    if (!body) body = gun->addComponent<engine::Rigidbody2D>();
    body->bodyType = engine::BodyType::Dynamic;
    body->collisionDetection = engine::CollisionDetection::Continuous;
    body->gravityScale = 1.5f;
    if (hub && hub->scoreManager) hub->scoreManager->applyEnemyKillScore(ballPosition());
    vibrate();
    // Every fifth gun stays and falls; the others vanish at once.
    if (breakableGunCount % 5 != 0) gun->setActive(false);
    body->collisionDetection = engine::CollisionDetection::Continuous;
}

}  // namespace tumbrix
