/*
 * Keeps a hit score that switches a mode on at 100 and falls back to zero when hits stop. Each hit
 * adds power, restarts a countdown routine and picks the ball's destroy effect; the countdown
 * clears the score when it runs out. The frame update derives the mode and its visible objects
 * from the score, while the physics update eases the slider towards it. Until startAgressionBar
 * finds the remote switch at 1, hits and both updates do nothing.
 */
#include "combat/agression_manager.h"

#include <algorithm>
#include <exception>
#include <string>

#include "combat/player_control.h"
#include "core/global_variables.h"
#include "levels/level_generator.h"
#include "online/remote_data_manager.h"
#include "platform/base/error.h"
#include "platform/base/log.h"
#include "platform/routine/time.h"
#include "platform/scene/game_object.h"
#include "platform/scene/scene.h"
#include "platform/widgets/slider.h"

namespace tumbrix {

namespace {

// Critically damped approach of `target` (no speed limit), never past it.
float smoothDamp(float current, float target, float& velocity, float smoothTime, float dt) {
    if (dt <= 0) return current;
    smoothTime = std::max(0.0001f, smoothTime);
    const float omega = 2.0f / smoothTime;
    const float x = omega * dt;
    const float decay = 1.0f / (1.0f + x + 0.48f * x * x + 0.235f * x * x * x);
    const float change = current - target;
    const float temp = (velocity + omega * change) * dt;
    velocity = (velocity - omega * temp) * decay;
    float out = target + (change + temp) * decay;
    // True when the step reached or passed the target from either side: going from 0 to 1, an out
    // of 1.1 is set back to 1 and the velocity cleared, so the bar does not swing.
    if ((target - current > 0) == (out > target)) {
        out = target;
        velocity = 0;
    }
    return out;
}

void showIfChanged(const engine::ObjRef& o, bool on) {
    if (o && o->activeSelf() != on) o->setActive(on);
}

PlayerControl* ball() {
    GlobalVariables* hub = GlobalVariables::instance;
    return hub && hub->player ? hub->player->getComponent<PlayerControl>() : nullptr;
}

}  // namespace

void AgressionManager::startAgressionBar() {
    GlobalVariables* hub = GlobalVariables::instance;
    isStart =
        hub && hub->remoteDataManager && hub->remoteDataManager->getData("agressionbaron") == 1;
    if (agressionSlider) showIfChanged(agressionSlider->obj(), isStart);
}

void AgressionManager::update() {
    if (!isStart) return;
    agressionOn = score >= 100;
    showIfChanged(agressionPrefab, agressionOn);
    showIfChanged(maxAnim, agressionOn);
}

void AgressionManager::fixedUpdate() {
    if (!isStart || !agressionSlider) return;
    const float dt = time().deltaTime();
    // The smoothing time is counted in steps: with a dt of 0.02 and a factor of 100 it is 2
    // seconds. The target is not capped here, so a score of 120 asks for 1.2.
    agressionSlider->setValue(smoothDamp(agressionSlider->value(), score / 100, currentVelocity,
                                         dt * float(velocityFactor), dt));
}

void AgressionManager::addHit() {
    if (!isStart) return;
    // The old countdown has to go first, or it would clear the score in the middle of a new run of
    // hits.
    stopCountdown();
    // At the default power of 30 the score goes 30, 60, 90, 120, so the fourth hit turns the mode
    // on.
    score += float(hitPower);
    try {
        agressionOn = score >= 100;
        // Started after the score is raised, because the countdown ends at once on a score of 0,
        // and before the burst, so a burst that throws is logged but the reset still runs.
        cr = startRoutine(resetCountdown());
        engine::log(std::string("-->") + (agressionOn ? "True" : "False"));
        if (agressionOn)
            burstAtBall();
        else if (PlayerControl* b = ball())
            b->setNormalDestroyEffect();
    } catch (const std::exception& e) {
        engine::log(e.what());
    }
}

void AgressionManager::burstAtBall() {
    GlobalVariables* hub = GlobalVariables::instance;
    const engine::Vec3 at = hub->player->position();
    if (!agressionEffectPrefab) throw engine::MissingObject("No aggression effect template");
    engine::ObjRef fx = scene().instantiate(agressionEffectPrefab, at, 0);
    engine::log("--->" + fx->name());
    fx->setPosition(engine::Vec3{at.x, at.y, -2});
    if (hub->levelGenerator) fx->setParent(hub->levelGenerator->spawnAreaEnvironment);
    if (PlayerControl* b = ball()) b->setAgressionDestroyEffect();
}

engine::Routine AgressionManager::resetCountdown() {
    if (!isStart || score <= 0) co_return;
    co_await engine::wait(waitTime);
    score = 0;
    if (PlayerControl* b = ball()) b->setNormalDestroyEffect();
}

void AgressionManager::resetData() {
    score = 0;
}

void AgressionManager::stopCountdown() {
    try {
        stopRoutine(cr);
    } catch (const std::exception&) {
    }
}

}  // namespace tumbrix
