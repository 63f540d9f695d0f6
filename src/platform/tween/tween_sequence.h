#pragma once
// A timeline of tweens and callbacks played as one tween.

#include <functional>

#include "platform/tween/tween.h"

namespace engine {

/// Handle to a sequence. Tweens added to it leave the scene's list and play on the
/// sequence's timeline (their own delay and finite loops count; endless loops play once).
/// An empty sequence completes on its first update; adding to a sequence that has ended
/// leaves the tween playing on its own. Adding the same tween twice, or a tween already in
/// another sequence, is ignored.
class Sequence : public Tween {
  public:
    Sequence() = default;

    /// At the end of the timeline.
    Sequence& append(Tween t);
    /// At the start time of the item added last (runs together with it).
    Sequence& join(Tween t);
    /// At `atSeconds` from the timeline's start.
    Sequence& insert(float atSeconds, Tween t);
    /// Moves the timeline later by `seconds` and puts `t` at its start.
    Sequence& prepend(Tween t);
    /// An empty stretch at the end.
    Sequence& appendInterval(float seconds);
    Sequence& prependInterval(float seconds);
    /// Runs `fn` when the timeline reaches its end as of now / `atSeconds`.
    Sequence& appendCallback(std::function<void()> fn);
    Sequence& insertCallback(float atSeconds, std::function<void()> fn);
    Sequence& joinCallback(std::function<void()> fn);

    // The Tween settings, returning the sequence.
    Sequence& setEase(Ease e) { return Tween::setEase(e), *this; }
    Sequence& setDelay(float s) { return Tween::setDelay(s), *this; }
    Sequence& setLoops(int loops, LoopType type = LoopType::Restart) {
        return Tween::setLoops(loops, type), *this;
    }
    Sequence& setUpdate(bool unscaledTime) { return Tween::setUpdate(unscaledTime), *this; }
    Sequence& setTarget(ObjRef target) { return Tween::setTarget(target), *this; }
    Sequence& onStart(std::function<void()> fn) { return Tween::onStart(std::move(fn)), *this; }
    Sequence& onUpdate(std::function<void()> fn) { return Tween::onUpdate(std::move(fn)), *this; }
    Sequence& onStepComplete(std::function<void()> fn) {
        return Tween::onStepComplete(std::move(fn)), *this;
    }
    Sequence& onComplete(std::function<void()> fn) {
        return Tween::onComplete(std::move(fn)), *this;
    }
    Sequence& onKill(std::function<void()> fn) { return Tween::onKill(std::move(fn)), *this; }

  private:
    friend class Tweens;
    Sequence(Tweens* sys, uint32_t index, uint32_t gen) : Tween(sys, index, gen) {}
};

}  // namespace engine
