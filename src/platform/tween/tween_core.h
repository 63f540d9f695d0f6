#pragma once
// Inside of a tween: its settings, its state and the value it drives. Handles point here;
// game code uses Tween and Sequence instead.

#include <functional>
#include <limits>
#include <memory>
#include <type_traits>
#include <vector>

#include "platform/base/math.h"
#include "platform/scene/obj_ref.h"
#include "platform/tween/ease.h"
#include "platform/tween/tween.h"

namespace engine {

/// Drives one value: takes the start value when the tween starts, applies eased progress.
struct TweenTrack {
    virtual ~TweenTrack() = default;
    /// Takes the start value (and applies it when playing from the end value).
    virtual void begin(bool relative, bool from) = 0;
    /// Applies the value at eased progress `k` (may leave 0..1 for Back and Elastic).
    virtual void apply(float k) = 0;
};

namespace tween_detail {
inline float mix(float a, float b, float k) {
    return a + (b - a) * k;
}
inline Vec2 mix(Vec2 a, Vec2 b, float k) {
    return a + (b - a) * k;
}
inline Vec3 mix(Vec3 a, Vec3 b, float k) {
    return a + (b - a) * k;
}
inline Color mix(Color a, Color b, float k) {
    return {mix(a.r, b.r, k), mix(a.g, b.g, k), mix(a.b, b.b, k), mix(a.a, b.a, k)};
}
inline float add(float a, float b) {
    return a + b;
}
inline Vec2 add(Vec2 a, Vec2 b) {
    return a + b;
}
inline Vec3 add(Vec3 a, Vec3 b) {
    return a + b;
}
inline Color add(Color a, Color b) {
    return {a.r + b.r, a.g + b.g, a.b + b.b, a.a + b.a};
}
}  // namespace tween_detail

/// A value reached through a getter and a setter.
template <class T>
struct ValueTrack : TweenTrack {
    std::function<T()> get;
    std::function<void(T)> set;
    T start{};
    T end{};
    void begin(bool relative, bool from) override {
        T now = get();
        if (relative) end = tween_detail::add(now, end);
        if (from) {
            start = end;
            end = now;
            set(start);
        } else {
            start = now;
        }
    }
    void apply(float k) override { set(tween_detail::mix(start, end, k)); }
};

/// An entry of a sequence's timeline: a nested tween or a callback.
struct SequenceItem {
    double at = 0;
    uint32_t index = 0;  // nested tween slot (callbacks: unused)
    uint32_t gen = 0;
    std::function<void()> callback;
    bool fired = false;
    bool isCallback() const { return bool(callback); }
};

/// A tween's settings and state, stored in a slot of Tweens.
struct TweenCore {
    static constexpr uint32_t kNone = std::numeric_limits<uint32_t>::max();

    // Settings.
    float duration = 0;
    float delay = 0;
    int loops = 1;
    LoopType loopType = LoopType::Restart;
    Ease ease = Ease::OutQuad;
    bool unscaled = false;
    bool relative = false;
    bool from = false;
    bool hasTarget = false;
    ObjRef target;
    std::unique_ptr<TweenTrack> track;
    std::function<void()> onStart, onUpdate, onStepComplete, onComplete, onKill;

    // Sequence timeline (items sorted by time, stable).
    bool isSequence = false;
    std::vector<SequenceItem> items;
    double timelineLength = 0;
    double lastInsertAt = 0;

    // State.
    uint32_t parent = kNone;  // owning sequence, when nested
    uint64_t createdFrame = 0;
    double position = 0;  // top level: seconds since made, delay included
    double lastU = -1;
    int lastLoop = -1;
    double lastInner = 0;
    bool started = false;
    bool paused = false;
    bool reachedEnd = false;
    bool dead = false;

    /// Loops played inside a sequence or by complete(): endless counts as one.
    int finiteLoops() const { return loops <= 0 ? 1 : loops; }
};

}  // namespace engine
