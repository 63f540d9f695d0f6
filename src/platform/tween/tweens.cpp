/*
 * Owns the tweens of a scene in reusable slots and plays them. update() advances each top-level
 * tween's position and passes it to render(), which works out loop and progress and either applies
 * a value or plays a sequence's timeline, which renders the nested tweens in turn. Ending a tween
 * only marks it dead; sweep() frees the slot once no update is running, so callbacks may end or
 * add tweens during a pass. A slot's generation number ties handles and sequence items to one
 * particular tween.
 */
#include "platform/tween/tweens.h"

#include <algorithm>
#include <cmath>
#include <exception>
#include <string>

#include "platform/base/log.h"
#include "platform/scene/scene.h"
#include "platform/widgets/graphic.h"
#include "platform/widgets/image.h"
#include "platform/widgets/rect_transform.h"
#include "platform/widgets/slider.h"

namespace engine {

namespace {
// Frame deltas are floats; this much short of the end counts as the end.
constexpr double kEndTolerance = 1e-5;
constexpr uint32_t kNone = TweenCore::kNone;
}  // namespace

Tweens::Tweens(Scene& scene) : scene_(scene) {}

Tweens::~Tweens() = default;

// ---- slots ----

TweenCore* Tweens::get(uint32_t index, uint32_t gen) const {
    // A dead tween is hidden here before its slot is freed, so handles see it as ended from the
    // moment it is marked.
    if (index >= slots_.size()) return nullptr;
    const Slot& s = slots_[index];
    if (s.gen != gen || !s.core || s.core->dead) return nullptr;
    return s.core.get();
}

// Unlike get(), this also returns dead tweens. lengthOf() therefore still counts a nested tween
// that was killed, and the rest of the timeline keeps its times.
TweenCore* Tweens::child(const SequenceItem& item) const {
    if (item.isCallback() || item.index >= slots_.size()) return nullptr;
    const Slot& s = slots_[item.index];
    return s.gen == item.gen ? s.core.get() : nullptr;
}

// A negative or non-finite duration becomes 0. A reused slot already had its generation raised by
// release(), so handles to its former tween do not match the new one.
Tween Tweens::make(std::unique_ptr<TweenTrack> track, float duration, ObjRef target) {
    uint32_t index;
    if (!free_.empty()) {
        index = free_.back();
        free_.pop_back();
    } else {
        index = uint32_t(slots_.size());
        slots_.emplace_back();
    }
    auto c = std::make_unique<TweenCore>();
    c->duration = std::isfinite(duration) ? std::max(0.0f, duration) : 0.0f;
    c->ease = defaultEase_;
    c->track = std::move(track);
    if (target.get()) {
        c->hasTarget = true;
        c->target = target;
    }
    c->createdFrame = scene_.time().frameCount();
    slots_[index].core = std::move(c);
    // update() reads the size of top_ on each step, so a tween made by a callback is still reached
    // in the same pass.
    top_.push_back(index);
    return Tween(this, index, slots_[index].gen);
}

// Frees a slot and, for a sequence, the slots of its nested tweens, which have no other owner. The
// core is moved out and the generation raised first, so lookups fail from then on, while the item
// list stays readable for the recursion.
void Tweens::release(uint32_t index) {
    Slot& s = slots_[index];
    if (!s.core) return;
    std::unique_ptr<TweenCore> doomed = std::move(s.core);
    ++s.gen;
    free_.push_back(index);
    for (const SequenceItem& it : doomed->items)
        if (!it.isCallback() && it.index < slots_.size() && slots_[it.index].gen == it.gen)
            release(it.index);
}

// Must run only while updating_ is 0: update() walks top_ by index, and render() holds references
// to cores that this would free.
void Tweens::sweep() {
    std::vector<uint32_t> keep;
    keep.reserve(top_.size());
    for (uint32_t index : top_) {
        TweenCore* c = slots_[index].core.get();
        if (!c) continue;
        if (c->parent != kNone) continue;  // now played by its sequence
        if (c->dead) {
            release(index);
            continue;
        }
        keep.push_back(index);
    }
    top_.swap(keep);
}

// An exception derived from std::exception is logged and goes no further, so one failing callback
// does not stop the other tweens of the pass.
void Tweens::call(const std::function<void()>& fn) {
    if (!fn) return;
    std::function<void()> copy = fn;  // the tween may be released while it runs
    try {
        copy();
    } catch (const std::exception& e) {
        log(std::string("Tween callback failed: ") + e.what());
    }
}

// ---- lengths ----

double Tweens::lengthOf(const TweenCore& c) const {
    // A sequence's length is the latest end among its items, but at least timelineLength, which
    // keeps empty stretches. A tween placed at 1 with a delay of 0.5 and two loops of 1 second
    // ends at 3.5.
    if (!c.isSequence) return c.duration;
    double len = c.timelineLength;
    for (const SequenceItem& it : c.items) {
        if (it.isCallback()) {
            len = std::max(len, it.at);
        } else if (const TweenCore* ch = child(it)) {
            len = std::max(len, it.at + spanOf(*ch, true));
        }
    }
    return len;
}

// Delay plus all loops; the delay is counted once, not per loop. A delay of 0.5 and three loops of
// 2 seconds give 6.5. An endless tween gives infinity, or with `finite` the span of a single loop.
double Tweens::spanOf(const TweenCore& c, bool finite) const {
    if (!finite && c.loops < 0) return std::numeric_limits<double>::infinity();
    return c.delay + lengthOf(c) * c.finiteLoops();
}

// ---- the loop ----

void Tweens::update() {
    // A counter rather than a flag, because a callback may call kill() with completion, which
    // raises it again. Only the outermost level sweeps.
    ++updating_;
    uint64_t frame = scene_.time().frameCount();
    double scaled = scene_.time().deltaTime();
    double real = scene_.time().unscaledDeltaTime();
    for (size_t i = 0; i < top_.size(); ++i) {
        // The core is held by pointer in its slot, so `c` stays valid if a callback makes tweens
        // and slots_ grows.
        TweenCore* c = slots_[top_[i]].core.get();
        if (!c || c->dead || c->parent != kNone) continue;
        if (targetGone(*c)) {
            markDead(*c);
            continue;
        }
        if (c->paused) continue;
        // A tween takes its start value in the frame it was made and moves from the next.
        if (c->createdFrame != frame) c->position += c->unscaled ? real : scaled;
        render(*c, c->position);
        // Completion waits until render() has returned, so the last value and the last onUpdate
        // come before onComplete.
        if (!c->dead && c->reachedEnd) finishTop(*c);
    }
    --updating_;
    if (updating_ == 0) sweep();
}

// Marked dead before the callbacks, so inside onComplete the handle already reads as ended and
// killing it again does nothing.
void Tweens::finishTop(TweenCore& c) {
    markDead(c);
    call(c.onComplete);
    call(c.onKill);
}

// Takes nested tweens along at any depth. It runs no callbacks; callers that want onKill call it
// themselves.
void Tweens::markDead(TweenCore& c) {
    c.dead = true;
    for (const SequenceItem& it : c.items)
        if (TweenCore* ch = child(it)) markDead(*ch);
}

// Nested tweens are refused, because their sequence decides their time.
void Tweens::kill(TweenCore& c, bool complete) {
    if (c.dead || c.parent != kNone) return;
    if (complete) {
        // Holds off sweep() while render() runs callbacks: one that kills this same tween would
        // otherwise free `c` while render() is still using it.
        ++updating_;
        // The finite span gives an endless tween an end to jump to: a delay of 0.5 and a loop of 1
        // second give 1.5.
        render(c, spanOf(c, true), true);
        --updating_;
        // If the target was gone or a callback killed the tween during the render, it is already
        // dead and must not complete.
        if (!c.dead) finishTop(c);
    } else {
        markDead(c);
        call(c.onKill);
    }
    if (updating_ == 0) sweep();
}

// Ends everything without running onKill or onComplete. During an update the cores are only marked
// and the final sweep() frees them; otherwise only parentless slots are released here, since
// release() reaches the nested ones.
void Tweens::killAll() {
    for (Slot& s : slots_)
        if (s.core) s.core->dead = true;
    if (updating_ == 0) {
        for (uint32_t i = 0; i < slots_.size(); ++i)
            if (slots_[i].core && slots_[i].core->parent == kNone) release(i);
        top_.clear();
    }
}

int Tweens::killTweensOf(ObjRef obj, bool complete) {
    if (!obj.get()) return 0;
    int n = 0;
    // Works on a copy, as kill() may sweep and replace top_ in the middle of the walk. Slots freed
    // meanwhile show up as a null core.
    std::vector<uint32_t> tops = top_;
    for (uint32_t index : tops) {
        TweenCore* c = slots_[index].core.get();
        if (!c || c->dead || c->parent != kNone || !c->hasTarget || !(c->target == obj)) continue;
        kill(*c, complete);
        ++n;
    }
    // Nested ones just stop; their sequence goes on.
    for (Slot& s : slots_) {
        // Nested tweens are found by scanning the slots, since top_ drops them once they are
        // adopted. Those inside a sequence killed above are dead or released by now and are not
        // counted twice.
        TweenCore* c = s.core.get();
        if (!c || c->dead || c->parent == kNone || !c->hasTarget || !(c->target == obj)) continue;
        markDead(*c);
        ++n;
    }
    return n;
}

// Looks through all slots, so paused and nested tweens count as well.
bool Tweens::isTweening(ObjRef obj) const {
    if (!obj.get()) return false;
    for (const Slot& s : slots_)
        if (s.core && !s.core->dead && s.core->hasTarget && s.core->target == obj) return true;
    return false;
}

// Endless tweens have loops of -1 and are left out, as are paused ones. Only the sequence's own
// loop count matters, not that of the tweens nested in it.
bool Tweens::anyEnding() const {
    for (uint32_t index : top_) {
        const TweenCore* c = slots_[index].core.get();
        if (c && !c->dead && !c->paused && c->parent == kNone && c->loops > 0) return true;
    }
    return false;
}

// A sequence counts as one. The checks are needed because top_ can still list dead or adopted
// tweens until the next sweep().
size_t Tweens::activeCount() const {
    size_t n = 0;
    for (uint32_t index : top_) {
        const TweenCore* c = slots_[index].core.get();
        if (c && !c->dead && c->parent == kNone) ++n;
    }
    return n;
}

// ---- playing ----

// Shows the tween at time `u` of its own span (delay included). Nested tweens are rendered
// by their sequence, possibly backwards (yoyo); top-level ones only forwards.
void Tweens::render(TweenCore& c, double u, bool finishing) {
    if (c.dead) return;
    if (targetGone(c)) {
        markDead(c);
        return;
    }
    // Inside a sequence an endless tween has to end for the timeline to have a length, so it plays
    // one loop.
    bool finite = finishing || c.parent != kNone;
    double span = spanOf(c, finite);
    // With a span of 1, a time of 0.999995 already counts as the end and is set to exactly 1
    // below, so the final value is exact. An endless top-level tween has an infinite span and gets
    // here only through `finishing`.
    bool atEnd = finishing || (std::isfinite(span) && u >= span - kEndTolerance);
    u = std::clamp(u, 0.0, atEnd ? span : std::max(span, 0.0));
    if (atEnd) u = span;
    // Before the start only the time is noted and no start value is taken. Once started, a time
    // within the delay is shown as the start, which happens when a sequence moves backwards or
    // rewinds.
    if (u < c.delay) {
        if (!c.started) {
            c.lastU = u;
            return;
        }
        u = c.delay;  // back inside the delay: shows the start
    }
    // No time has passed, for instance with a time scale of 0, so neither the value nor onUpdate
    // is repeated.
    if (c.started && u == c.lastU && !finishing) return;
    if (!c.started) {
        c.started = true;
        // Runs once in a tween's play, before onStart, so changes made by that callback do not
        // alter the start value taken here.
        if (c.track) c.track->begin(c.relative, c.from);
        call(c.onStart);
        if (c.dead) return;
    }
    double len = lengthOf(c);
    int loops = finite ? c.finiteLoops() : c.loops;
    double a = std::max(0.0, u - c.delay);
    int k;
    double local;
    // Without a length there is nothing to divide by, so the tween goes straight to its last loop.
    // The progress chosen below is 1, or 0 when that loop runs backwards.
    if (len <= 0) {
        k = loops > 0 ? loops - 1 : 0;
        // At the end, dividing would give one loop too many: three loops of 1 second at time 3
        // would be loop 3 at 0, while the last loop is 2 at its full length.
        local = 0;
    } else if (atEnd && loops > 0) {
        k = loops - 1;
        local = len;
    } else {
        // With a length of 2, a time of 5 is loop 2 at 1 second.
        k = int(std::floor(a / len));
        local = a - k * len;
        if (loops > 0 && k >= loops) {
            k = loops - 1;
            local = len;
        }
    }
    // Odd yoyo loops run backwards: in loop 1 of length 2, a local time of 0.5 shows 1.5. A yoyo
    // with two loops thus ends at its start value.
    bool reversed = c.loopType == LoopType::Yoyo && (k % 2) == 1;
    double inner = reversed ? len - local : local;
    // Kept because the branches below overwrite lastLoop.
    int previousLoop = c.lastLoop;
    if (c.track) {
        float t = len > 0 ? float(inner / len) : (reversed ? 0.0f : 1.0f);
        c.track->apply(evaluateEase(c.ease, t));
        c.lastLoop = k;
    } else if (c.isSequence) {
        // The ease of a sequence bends its timeline as a whole, on top of the eases of its nested
        // tweens. Linear skips the detour through float and keeps the position in double
        // precision.
        double eased = len > 0 ? len * evaluateEase(c.ease, float(inner / len)) : 0;
        if (c.ease == Ease::Linear) eased = inner;
        renderTimeline(c, k, eased);
    } else {
        // Neither a track nor a timeline: delayed calls and tweens whose component was not found
        // only pass time.
        c.lastLoop = k;
    }
    if (c.dead) return;
    c.lastU = u;
    if (previousLoop >= 0 && k > previousLoop) call(c.onStepComplete);
    call(c.onUpdate);
    if (c.dead) return;
    // reachedEnd lets the end be reported once; rewindItems() clears it for the next loop. A
    // nested tween gets its onComplete here, because finishTop() handles only top-level ones.
    if (atEnd && !c.reachedEnd) {
        c.reachedEnd = true;
        call(c.onStepComplete);
        if (c.parent != kNone && !c.dead) call(c.onComplete);
    }
}

void Tweens::renderTimeline(TweenCore& c, int loop, double inner) {
    // A frame can step across a loop's end. With a length of 2, going from 1.9 to 0.1 in the next
    // loop plays 1.9 to 2, rewinds, then plays 0 to 0.1, so items near the end are not skipped.
    if (c.lastLoop >= 0 && loop > c.lastLoop) {
        // Finish the loop that was playing, then start the new one.
        bool wasReversed = c.loopType == LoopType::Yoyo && (c.lastLoop % 2) == 1;
        double loopEnd = wasReversed ? 0 : lengthOf(c);
        renderItems(c, c.lastInner, loopEnd);
        if (c.dead) return;
        if (c.loopType == LoopType::Restart) {
            rewindItems(c);
            c.lastInner = 0;
        } else {
            // Yoyo carries on from the end it has reached, so nothing is rewound; only the
            // callbacks are armed again.
            for (SequenceItem& it : c.items) it.fired = false;
            c.lastInner = loopEnd;
        }
    }
    renderItems(c, c.lastInner, inner);
    c.lastLoop = loop;
    c.lastInner = inner;
}

void Tweens::renderItems(TweenCore& c, double from, double to) {
    if (to >= from) {
        // Items may be added by callbacks: index, and re-read the vector each time.
        for (size_t i = 0; i < c.items.size(); ++i) {
            if (c.items[i].isCallback()) {
                // `fired` keeps a callback from running again on later frames of the same loop.
                if (c.items[i].fired || c.items[i].at > to + kEndTolerance) continue;
                c.items[i].fired = true;
                std::function<void()> fn = c.items[i].callback;
                call(fn);
                if (c.dead) return;
                continue;
            }
            TweenCore* ch = child(c.items[i]);
            if (!ch || ch->dead) continue;
            double at = c.items[i].at;
            // A tween placed at 1 is shown at 0.5 of its own span when the timeline is at 1.5. One
            // that has started is also rendered before its place, where render() clamps the
            // negative time to 0; an ease that overshoots can lead there.
            if (to >= at || ch->started) render(*ch, to - at);
            if (c.dead) return;
        }
    } else {
        // Backwards the items go in reverse order, so where several drive the same value, the one
        // earliest in the list writes last. Tweens that never started have no start value to
        // return to and are skipped.
        for (size_t i = c.items.size(); i-- > 0;) {
            TweenCore* ch = child(c.items[i]);
            if (!ch || ch->dead || !ch->started) continue;
            render(*ch, to - c.items[i].at);
            if (c.dead) return;
        }
    }
}

// A restarting loop: everything goes back to how it looked at the start, latest first.
void Tweens::rewindItems(TweenCore& c) {
    for (size_t i = c.items.size(); i-- > 0;) {
        SequenceItem& it = c.items[i];
        if (it.isCallback()) {
            it.fired = false;
            continue;
        }
        TweenCore* ch = child(it);
        if (!ch || ch->dead || !ch->started) continue;
        // `started` stays set, so the next loop reuses the first start value, and a relative end
        // is not added a second time.
        render(*ch, 0);
        ch->reachedEnd = false;
        // Rendering at 0 does not clear the callback and end flags inside a nested sequence, so it
        // needs a rewind of its own.
        if (ch->isSequence) rewindItems(*ch);
    }
}

// ---- sequences ----

bool Tweens::adopt(TweenCore& seq, uint32_t seqIndex, const Tween& t, double at) {
    // Refuses a handle from another Tweens, an ended tween, the sequence itself and a tween that
    // already has a parent. The walk below also refuses ancestors, since a cycle would make
    // lengthOf() and markDead() recurse without end.
    TweenCore* ch = t.sys_ == this ? get(t.index_, t.gen_) : nullptr;
    if (!ch || ch == &seq || ch->parent != kNone) return false;
    // Not an ancestor of the sequence either.
    for (uint32_t p = seq.parent; p != kNone; p = slots_[p].core ? slots_[p].core->parent : kNone)
        if (slots_[p].core.get() == ch) return false;
    // Setting the parent is enough to take the tween off the top level: update() skips it and
    // sweep() drops its entry. Its play state is reset so that it takes a new start value when the
    // timeline reaches it.
    ch->parent = seqIndex;
    ch->position = 0;
    ch->started = false;
    ch->lastU = -1;
    ch->lastLoop = -1;
    ch->lastInner = 0;
    ch->reachedEnd = false;
    ch->paused = false;
    at = std::max(0.0, at);
    SequenceItem item;
    item.at = at;
    item.index = t.index_;
    item.gen = t.gen_;
    // upper_bound() puts the item behind those with the same time: adding at 1 to the times 0, 1,
    // 2 gives index 2.
    auto pos = std::upper_bound(seq.items.begin(), seq.items.end(), at,
                                [](double v, const SequenceItem& it) { return v < it.at; });
    seq.items.insert(pos, std::move(item));
    seq.lastInsertAt = at;
    return true;
}

void Tweens::addCallback(TweenCore& seq, double at, std::function<void()> fn) {
    // An item counts as a callback only if its function is non-empty; an empty one would be taken
    // for a nested tween in slot 0.
    if (!fn) return;
    at = std::max(0.0, at);
    SequenceItem item;
    item.at = at;
    item.callback = std::move(fn);
    auto pos = std::upper_bound(seq.items.begin(), seq.items.end(), at,
                                [](double v, const SequenceItem& it) { return v < it.at; });
    seq.items.insert(pos, std::move(item));
    // A join after this starts together with the callback.
    seq.lastInsertAt = at;
}

// Passing kNone moves every item. timelineLength moves too, so an empty stretch at the end keeps
// its size, and the reset of lastInsertAt makes a following join start at 0.
void Tweens::shiftTimeline(TweenCore& seq, double by, uint32_t exceptIndex) {
    if (by <= 0) return;
    for (SequenceItem& it : seq.items)
        if (it.isCallback() || it.index != exceptIndex) it.at += by;
    seq.timelineLength += by;
    seq.lastInsertAt = 0;
}

Sequence Tweens::sequence() {
    Tween t = make(nullptr, 0, {});
    TweenCore* c = get(t.index_, t.gen_);
    c->isSequence = true;
    // Replaces the default ease, which would distort the times of everything on the timeline.
    c->ease = Ease::Linear;
    return Sequence(this, t.index_, t.gen_);
}

// A tween of length 0 whose span is just the delay: it ends when the delay has passed, and its
// completion runs `fn`. Killing it without completion cancels the call.
Tween Tweens::delayedCall(float delay, std::function<void()> fn, bool unscaled) {
    Tween t = make(nullptr, 0, {});
    TweenCore* c = get(t.index_, t.gen_);
    c->delay = std::max(0.0f, delay);
    c->unscaled = unscaled;
    c->ease = Ease::Linear;
    c->onComplete = std::move(fn);
    return t;
}

// ---- object and UI tweens ----

Tween Tweens::scale(ObjRef obj, Vec3 to, float duration) {
    // A missing object gives an empty handle, on which all settings do nothing. `this->` is needed
    // below because the parameter `to` hides the method.
    if (!obj.get()) return {};
    return this->to([obj] { return obj->localScale(); }, [obj](Vec3 v) { obj->setLocalScale(v); },
                    to, duration, obj);
}

Tween Tweens::move(ObjRef obj, Vec3 to, float duration) {
    if (!obj.get()) return {};
    return this->to([obj] { return obj->position(); }, [obj](Vec3 v) { obj->setPosition(v); }, to,
                    duration, obj);
}

Tween Tweens::moveX(ObjRef obj, float x, float duration) {
    if (!obj.get()) return {};
    return this->to([obj] { return obj->position().x; },
                    [obj](float v) {
                        // Reads the position afresh on each step and replaces only x, so a moveY()
                        // can run on the same object at the same time.
                        Vec3 p = obj->position();
                        obj->setPosition(Vec3{v, p.y, p.z});
                    },
                    x, duration, obj);
}

Tween Tweens::moveY(ObjRef obj, float y, float duration) {
    if (!obj.get()) return {};
    return this->to([obj] { return obj->position().y; },
                    [obj](float v) {
                        Vec3 p = obj->position();
                        obj->setPosition(Vec3{p.x, v, p.z});
                    },
                    y, duration, obj);
}

Tween Tweens::moveLocal(ObjRef obj, Vec3 to, float duration) {
    if (!obj.get()) return {};
    return this->to([obj] { return obj->localPosition(); },
                    [obj](Vec3 v) { obj->setLocalPosition(v); }, to, duration, obj);
}

Tween Tweens::moveLocalX(ObjRef obj, float x, float duration) {
    if (!obj.get()) return {};
    return this->to([obj] { return obj->localPosition().x; },
                    [obj](float v) {
                        Vec3 p = obj->localPosition();
                        obj->setLocalPosition({v, p.y, p.z});
                    },
                    x, duration, obj);
}

Tween Tweens::moveLocalY(ObjRef obj, float y, float duration) {
    if (!obj.get()) return {};
    return this->to([obj] { return obj->localPosition().y; },
                    [obj](float v) {
                        Vec3 p = obj->localPosition();
                        obj->setLocalPosition({p.x, v, p.z});
                    },
                    y, duration, obj);
}

Tween Tweens::rotate(ObjRef obj, float degrees, float duration) {
    if (!obj.get()) return {};
    return this->to([obj] { return obj->rotation(); }, [obj](float v) { obj->setRotation(v); },
                    degrees, duration, obj);
}

Tween Tweens::rotateLocal(ObjRef obj, float degrees, float duration) {
    if (!obj.get()) return {};
    return this->to([obj] { return obj->localRotation(); },
                    [obj](float v) { obj->setLocalRotation(v); }, degrees, duration, obj);
}

Tween Tweens::anchorPos(ObjRef obj, Vec2 to, float duration) {
    if (!obj.get()) return {};
    Ref<RectTransform> rt = obj->getComponent<RectTransform>();
    // Without the component the tween drives nothing but still lasts `duration`, so its callbacks
    // run and sequences keep their timing.
    if (!rt) return make(nullptr, duration, obj);
    return this->to([rt] { return rt->anchoredPosition(); },
                    [rt](Vec2 v) { rt->setAnchoredPosition(v); }, to, duration, obj);
}

Tween Tweens::anchorPosY(ObjRef obj, float y, float duration) {
    if (!obj.get()) return {};
    Ref<RectTransform> rt = obj->getComponent<RectTransform>();
    if (!rt) return make(nullptr, duration, obj);
    return this->to([rt] { return rt->anchoredPosition().y; },
                    [rt](float v) {
                        rt->setAnchoredPosition({rt->anchoredPosition().x, v});
                    },
                    y, duration, obj);
}

Tween Tweens::sizeDelta(ObjRef obj, Vec2 to, float duration) {
    if (!obj.get()) return {};
    Ref<RectTransform> rt = obj->getComponent<RectTransform>();
    if (!rt) return make(nullptr, duration, obj);
    return this->to([rt] { return rt->sizeDelta(); }, [rt](Vec2 v) { rt->setSizeDelta(v); }, to,
                    duration, obj);
}

Tween Tweens::color(ObjRef obj, Color to, float duration) {
    if (!obj.get()) return {};
    Ref<Graphic> g = obj->getComponent<Graphic>();
    if (!g) return make(nullptr, duration, obj);
    return this->to([g] { return g->color; }, [g](Color v) { g->color = v; }, to, duration, obj);
}

// Writes only alpha, so other code may change the remaining channels meanwhile. A color() tween on
// the same object writes alpha too, and the one rendered later in a frame wins.
Tween Tweens::fade(ObjRef obj, float alpha, float duration) {
    if (!obj.get()) return {};
    Ref<Graphic> g = obj->getComponent<Graphic>();
    if (!g) return make(nullptr, duration, obj);
    return this->to([g] { return g->color.a; }, [g](float v) { g->color.a = v; }, alpha, duration,
                    obj);
}

Tween Tweens::fill(ObjRef obj, float to, float duration) {
    if (!obj.get()) return {};
    Ref<Image> img = obj->getComponent<Image>();
    if (!img) return make(nullptr, duration, obj);
    return this->to([img] { return img->fillAmount(); }, [img](float v) { img->setFillAmount(v); },
                    to, duration, obj);
}

Tween Tweens::sliderValue(ObjRef obj, float to, float duration) {
    if (!obj.get()) return {};
    Ref<Slider> s = obj->getComponent<Slider>();
    if (!s) return make(nullptr, duration, obj);
    return this->to([s] { return s->value(); }, [s](float v) { s->setValue(v); }, to, duration,
                    obj);
}

}  // namespace engine
