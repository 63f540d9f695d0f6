#pragma once
// Easing curves of tweens.

namespace engine {

/// Shapes of a tween's progress over its duration.
enum class Ease {
    Linear,
    InSine,
    OutSine,
    InOutSine,
    InQuad,
    OutQuad,
    InOutQuad,
    InCubic,
    OutCubic,
    InOutCubic,
    InQuart,
    OutQuart,
    InOutQuart,
    InExpo,
    OutExpo,
    InOutExpo,
    InBack,
    OutBack,
    InOutBack,
    InBounce,
    OutBounce,
    InOutBounce,
    InElastic,
    OutElastic,
    InOutElastic,
};

/// Eased progress for linear progress `t` in 0..1: 0 at 0 and 1 at 1; Back and Elastic
/// overshoot in between.
float evaluateEase(Ease ease, float t);

}  // namespace engine
