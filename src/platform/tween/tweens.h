#pragma once
// The scene's tween system: makes, runs and kills tweens and sequences.

#include <cstdint>
#include <functional>
#include <memory>
#include <type_traits>
#include <vector>

#include "platform/base/math.h"
#include "platform/scene/obj_ref.h"
#include "platform/tween/ease.h"
#include "platform/tween/tween.h"
#include "platform/tween/tween_core.h"
#include "platform/tween/tween_sequence.h"

namespace engine {

class Scene;
class Sequence;

/// Owns every tween of a scene and advances them once a frame, after lateUpdate. Object
/// tweens target their object: they stop silently when it is destroyed and are found by
/// killTweensOf. Callbacks that throw are logged and the tween goes on.
class Tweens {
  public:
    explicit Tweens(Scene& scene);
    ~Tweens();
    Tweens(const Tweens&) = delete;
    Tweens& operator=(const Tweens&) = delete;

    /// The loop: advances every playing tween by this frame's delta time.
    void update();
    /// Kills every tween (no completion).
    void killAll();
    /// Kills the top-level tweens targeting `obj`, and stops its tweens nested in sequences;
    /// with `complete` the top-level ones jump to their end first. Returns how many.
    int killTweensOf(ObjRef obj, bool complete = false);
    /// Some active tween targets `obj`.
    bool isTweening(ObjRef obj) const;
    /// Active top-level tweens and sequences.
    size_t activeCount() const;
    /// Some playing top-level tween or sequence has an end (endless loops do not count).
    bool anyEnding() const;

    /// Ease of new tweens (OutQuad unless changed); sequences start Linear.
    Ease defaultEase() const { return defaultEase_; }
    void setDefaultEase(Ease e) { defaultEase_ = e; }

    // Object tweens (local scale, positions, rotation about z).
    Tween scale(ObjRef obj, Vec3 to, float duration);
    Tween scale(ObjRef obj, float to, float duration) {
        return scale(obj, Vec3{to, to, to}, duration);
    }
    /// World position.
    Tween move(ObjRef obj, Vec3 to, float duration);
    Tween moveX(ObjRef obj, float x, float duration);
    Tween moveY(ObjRef obj, float y, float duration);
    Tween moveLocal(ObjRef obj, Vec3 to, float duration);
    Tween moveLocalX(ObjRef obj, float x, float duration);
    Tween moveLocalY(ObjRef obj, float y, float duration);
    /// World rotation in degrees (no wrapping: 0 → 360 turns once).
    Tween rotate(ObjRef obj, float degrees, float duration);
    Tween rotateLocal(ObjRef obj, float degrees, float duration);

    // UI tweens.
    /// RectTransform anchoredPosition.
    Tween anchorPos(ObjRef obj, Vec2 to, float duration);
    Tween anchorPosY(ObjRef obj, float y, float duration);
    Tween sizeDelta(ObjRef obj, Vec2 to, float duration);
    /// Colour of the object's Graphic (Image or Text). Without one the tween only waits.
    Tween color(ObjRef obj, Color to, float duration);
    /// Alpha of the object's Graphic.
    Tween fade(ObjRef obj, float alpha, float duration);
    /// fillAmount of the object's Image.
    Tween fill(ObjRef obj, float to, float duration);
    /// Value of the object's Slider.
    Tween sliderValue(ObjRef obj, float to, float duration);

    /// Any float, Vec2, Vec3 or Color through a getter and a setter; `target` (optional)
    /// ties it to an object like the object tweens.
    template <class Get, class Set, class T>
    Tween to(Get getter, Set setter, T end, float duration, ObjRef target = {});
    /// Runs `fn` after `delay` seconds (real seconds when `unscaled`).
    Tween delayedCall(float delay, std::function<void()> fn, bool unscaled = false);
    /// A new, empty sequence.
    Sequence sequence();

    // Used by the handles.
    TweenCore* get(uint32_t index, uint32_t gen) const;
    TweenCore* at(uint32_t index) const { return slots_[index].core.get(); }
    void kill(TweenCore& c, bool complete);
    bool adopt(TweenCore& seq, uint32_t seqIndex, const Tween& t, double at);
    void addCallback(TweenCore& seq, double at, std::function<void()> fn);
    void shiftTimeline(TweenCore& seq, double by, uint32_t exceptIndex);
    /// One loop: the duration, or a sequence's timeline length.
    double lengthOf(const TweenCore& c) const;
    /// Delay plus every loop; endless loops count as one when `finite`, else infinity.
    double spanOf(const TweenCore& c, bool finite) const;

  private:
    struct Slot {
        std::unique_ptr<TweenCore> core;
        uint32_t gen = 1;
    };

    Tween make(std::unique_ptr<TweenTrack> track, float duration, ObjRef target);
    void render(TweenCore& c, double u, bool finishing = false);
    void renderTimeline(TweenCore& c, int loop, double inner);
    void renderItems(TweenCore& c, double from, double to);
    TweenCore* child(const SequenceItem& item) const;
    void rewindItems(TweenCore& c);
    void finishTop(TweenCore& c);
    void markDead(TweenCore& c);
    void release(uint32_t index);
    void sweep();
    void call(const std::function<void()>& fn);
    bool targetGone(const TweenCore& c) const { return c.hasTarget && !c.target.get(); }

    Scene& scene_;
    std::vector<Slot> slots_;
    std::vector<uint32_t> free_;
    std::vector<uint32_t> top_;  // top-level tweens in the order made
    Ease defaultEase_ = Ease::OutQuad;
    int updating_ = 0;
};

template <class Get, class Set, class T>
Tween Tweens::to(Get getter, Set setter, T end, float duration, ObjRef target) {
    static_assert(std::is_same_v<T, float> || std::is_same_v<T, Vec2> || std::is_same_v<T, Vec3> ||
                      std::is_same_v<T, Color>,
                  "tweens drive float, Vec2, Vec3 or Color values");
    auto track = std::make_unique<ValueTrack<T>>();
    track->get = [g = std::move(getter)]() -> T { return T(g()); };
    track->set = std::move(setter);
    track->end = end;
    return make(std::move(track), duration, target);
}

}  // namespace engine
