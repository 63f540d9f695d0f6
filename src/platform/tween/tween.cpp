/*
 * Turns calls on a tween handle into reads and writes of the tween's TweenCore. Each method looks
 * the core up again through core(), which gives null for an empty handle or an ended tween:
 * setters then return the handle unchanged, and queries answer false or zero. Setters only store a
 * value for Tweens to read on later updates, while kill() is passed on to it at once.
 */
#include "platform/tween/tween.h"

#include <algorithm>

#include "platform/scene/scene.h"

namespace engine {

TweenCore* Tween::core() const {
    return sys_ ? sys_->get(index_, gen_) : nullptr;
}

bool Tween::isActive() const {
    return core() != nullptr;
}

bool Tween::isPlaying() const {
    const TweenCore* c = core();
    return c && !c->paused;
}

float Tween::duration() const {
    const TweenCore* c = core();
    return c ? float(sys_->lengthOf(*c)) : 0.0f;
}

float Tween::elapsed() const {
    const TweenCore* c = core();
    if (!c || c->lastU < 0) return 0;
    return float(std::max(0.0, c->lastU - c->delay));
}

int Tween::loops() const {
    const TweenCore* c = core();
    return c ? c->loops : 0;
}

Tween& Tween::setEase(Ease e) {
    if (TweenCore* c = core()) c->ease = e;
    return *this;
}

Tween& Tween::setDelay(float seconds) {
    if (TweenCore* c = core()) c->delay = std::max(0.0f, seconds);
    return *this;
}

// A count of 0 becomes 1 and any negative count becomes -1, which spanOf() takes as endless.
Tween& Tween::setLoops(int loops, LoopType type) {
    if (TweenCore* c = core()) {
        c->loops = loops == 0 ? 1 : (loops < 0 ? -1 : loops);
        c->loopType = type;
    }
    return *this;
}

Tween& Tween::setUpdate(bool unscaledTime) {
    if (TweenCore* c = core()) c->unscaled = unscaledTime;
    return *this;
}

Tween& Tween::setRelative(bool relative) {
    if (TweenCore* c = core()) c->relative = relative;
    return *this;
}

Tween& Tween::from() {
    if (TweenCore* c = core()) c->from = true;
    return *this;
}

Tween& Tween::setTarget(ObjRef target) {
    if (TweenCore* c = core()) {
        c->hasTarget = target.get() != nullptr;
        c->target = target;
    }
    return *this;
}

Tween& Tween::onStart(std::function<void()> fn) {
    if (TweenCore* c = core()) c->onStart = std::move(fn);
    return *this;
}

Tween& Tween::onUpdate(std::function<void()> fn) {
    if (TweenCore* c = core()) c->onUpdate = std::move(fn);
    return *this;
}

Tween& Tween::onStepComplete(std::function<void()> fn) {
    if (TweenCore* c = core()) c->onStepComplete = std::move(fn);
    return *this;
}

Tween& Tween::onComplete(std::function<void()> fn) {
    if (TweenCore* c = core()) c->onComplete = std::move(fn);
    return *this;
}

Tween& Tween::onKill(std::function<void()> fn) {
    if (TweenCore* c = core()) c->onKill = std::move(fn);
    return *this;
}

void Tween::kill(bool complete) {
    if (TweenCore* c = core()) sys_->kill(*c, complete);
}

void Tween::complete() {
    kill(true);
}

// A nested tween is left alone: its sequence sets its time, and render() does not look at
// `paused`.
void Tween::pause() {
    TweenCore* c = core();
    if (c && c->parent == TweenCore::kNone) c->paused = true;
}

void Tween::play() {
    TweenCore* c = core();
    if (c && c->parent == TweenCore::kNone) c->paused = false;
}

}  // namespace engine
