#pragma once
// Tweens: values driven from where they are to an end value over a duration.
//
//   scene.tweens().scale(panel, 1.1f, 0.3f).setEase(Ease::OutBack).onComplete([=] { ... });
//   Sequence s = scene.tweens().sequence();
//   s.append(tweens.scale(a, 1, 0.3f)).join(tweens.scale(b, 1, 0.3f)).appendInterval(1);
//
// Including this header also gives Tweens (the system) and Sequence.

#include <cstdint>
#include <functional>

#include "platform/scene/obj_ref.h"
#include "platform/tween/ease.h"

namespace engine {

class Tweens;
struct TweenCore;

/// How a looping tween repeats: from the start again, or back and forth.
enum class LoopType { Restart, Yoyo };

/// Weak handle to a tween (or a sequence) owned by the scene's Tweens. Operations on a tween
/// that has ended (completed or killed) do nothing; queries answer as for an ended tween.
/// Timing operations (kill, complete, pause) on a tween nested in a sequence do nothing: the
/// sequence drives it.
///
/// Timing: a tween started during a frame takes its start value in that frame and advances
/// by each later frame's delta time (scaled game time, or real time with setUpdate(true)), so
/// it reaches its end when that much time has passed since it was made. A start value is
/// taken when the tween starts (after its delay). A tween with a target stops silently (no
/// completion) once the target object is destroyed.
class Tween {
  public:
    Tween() = default;

    /// Not yet completed or killed.
    bool isActive() const;
    /// Active and not paused.
    bool isPlaying() const;
    /// Duration of one loop, without the delay (sequences: their timeline's length).
    float duration() const;
    /// Seconds played so far, without the delay.
    float elapsed() const;
    int loops() const;

    Tween& setEase(Ease e);
    Tween& setDelay(float seconds);
    /// `loops` times in all (-1: forever).
    Tween& setLoops(int loops, LoopType type = LoopType::Restart);
    /// true: real time, untouched by the time scale.
    Tween& setUpdate(bool unscaledTime);
    /// The end value is added to the start value.
    Tween& setRelative(bool relative = true);
    /// Plays from the given end value back to the value at the start.
    Tween& from();
    /// Object the tween belongs to (killTweensOf, stop on destroy). Object tweens set it.
    Tween& setTarget(ObjRef target);
    Tween& onStart(std::function<void()> fn);
    Tween& onUpdate(std::function<void()> fn);
    /// Each loop's end (also the last one).
    Tween& onStepComplete(std::function<void()> fn);
    Tween& onComplete(std::function<void()> fn);
    /// Killed or completed.
    Tween& onKill(std::function<void()> fn);

    /// Stops it; with `complete` it jumps to the end and runs onComplete first.
    void kill(bool complete = false);
    /// Jumps to the end (one loop of an endless tween) and runs onComplete.
    void complete();
    void pause();
    void play();

    bool operator==(const Tween& o) const {
        return sys_ == o.sys_ && index_ == o.index_ && gen_ == o.gen_;
    }

  protected:
    friend class Tweens;
    friend class Sequence;
    Tween(Tweens* sys, uint32_t index, uint32_t gen) : sys_(sys), index_(index), gen_(gen) {}
    TweenCore* core() const;

    Tweens* sys_ = nullptr;
    uint32_t index_ = 0;
    uint32_t gen_ = 0;
};

}  // namespace engine

#include "platform/tween/tweens.h"
