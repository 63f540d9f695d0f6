/*
 * Runs the level-end progress bar and its percentage label from the progress before the level to
 * the progress after it. Being shown puts both at the start value and launches a routine that
 * waits and then raises isStart. From then on the routine writes the number in steps while update,
 * gated by that flag, glides the slider frame by frame toward the same target. Hiding the object
 * clears the flag.
 */
#include "economy/skin_process_manager.h"

#include <cmath>
#include <exception>
#include <string>

#include "core/global_variables.h"
#include "economy/skin_manager.h"
#include "platform/base/log.h"
#include "platform/routine/time.h"
#include "platform/widgets/slider.h"
#include "platform/widgets/text.h"

namespace tumbrix {

namespace {

SkinManager* skins() {
    GlobalVariables* h = GlobalVariables::instance;
    return h ? h->skinManager : nullptr;
}

void writePercent(SkinManager& s, const std::string& value) {
    if (engine::Text* t = s.percentText.get()) t->setText("%" + value);
}

// The critically damped step toward `target`, without a speed limit.
float smoothDamp(float current, float target, float& velocity, float smoothTime, float dt) {
    // The floor keeps omega finite when dt, and with it the smoothing time, is zero.
    smoothTime = std::max(0.0001f, smoothTime);
    float omega = 2.0f / smoothTime;
    float x = omega * dt;
    float decay = 1.0f / (1.0f + x + 0.48f * x * x + 0.235f * x * x * x);
    float change = current - target;
    float temp = (velocity + omega * change) * dt;
    velocity = (velocity - omega * temp) * decay;
    float out = target + (change + temp) * decay;
    // Never past the target.
    if ((target - current > 0) == (out > target)) {
        out = target;
        velocity = dt > 0 ? (out - target) / dt : 0;
    }
    return out;
}

}  // namespace

void SkinProcessManager::onEnable() {
    engine::log("************ENABLED SKIN");
    time().setTimeScale(1);
    velocityFactor = countSpeed * 400;
    SkinManager* s = skins();
    if (!s) return;
    s->setCurrentTarget();
    float start = float(s->previousPercent) / 100.0f;
    if (engine::Slider* slider = s->skinSlider.get()) slider->setValue(start);
    engine::log("***SLIDER OPENING:" + std::to_string(start));
    writePercent(*s, std::to_string(s->previousPercent));
    isStart = false;
    try {
        // A count left from an earlier showing would write to the same label, so it is stopped
        // first.
        stopRoutine(startAnimCR);
    } catch (const std::exception&) {
    }
    startAnimCR = startRoutine(startAfterDelay());
}

engine::Routine SkinProcessManager::startAfterDelay() {
    co_await engine::wait(0.4);
    co_await countUp();
}

engine::Routine SkinProcessManager::countUp() {
    SkinManager* s = skins();
    if (!s) co_return;
    const int previous = s->previousPercent;
    const int target = s->targetPercent;
    engine::log("previousPercent: " + std::to_string(previous) +
                " targetPercent: " + std::to_string(target));
    co_await engine::wait(0.3);
    isStart = true;
    // From zero the label keeps a bare percent sign and the routine ends with isStart still set,
    // so only the bar moves, until the object is hidden.
    if (previous == 0) {
        writePercent(*s, "");
        co_return;
    }
    for (int i = previous; i <= target; ++i) {
        writePercent(*s, std::to_string(i));
        co_await engine::wait(countSpeed);
    }
    isStart = false;
}

void SkinProcessManager::update() {
    if (!isStart) return;
    SkinManager* s = skins();
    engine::Slider* slider = s ? s->skinSlider.get() : nullptr;
    if (!slider) return;
    float dt = time().deltaTime();
    // The smoothing time is a multiple of dt, so the frame length cancels out: with a factor of 8,
    // omega times dt is 0.25, and a bar at rest covers about 2.6% of the gap in its first frame.
    slider->setValue(smoothDamp(slider->value(), float(s->targetPercent) / 100.0f, currentVelocity,
                                velocityFactor * dt, dt));
}

void SkinProcessManager::onDisable() {
    isStart = false;
}

}  // namespace tumbrix
