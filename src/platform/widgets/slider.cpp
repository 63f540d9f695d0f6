/*
 * Keeps a value within its range and shows it by driving the anchors of the fill and handle. Both
 * setters go through store(), which updates the visuals before setValue() tells the listeners.
 * applyVisuals() records what it showed, and refresh() compares against that to catch fields
 * changed directly.
 */
#include "platform/widgets/slider.h"

#include <algorithm>
#include <cmath>

#include "platform/scene/game_object.h"
#include "platform/scene/scene.h"
#include "platform/widgets/rect_transform.h"

namespace engine {

bool Slider::store(float v) {
    if (!std::isnan(v)) {
        // std::clamp needs ordered bounds, and minValue may be the larger one.
        float lo = std::min(minValue, maxValue), hi = std::max(minValue, maxValue);
        // Rounding comes before clamping, so a fractional bound can still be the result: with a
        // maximum of 2.5, 2.7 rounds to 3 and ends at 2.5.
        if (wholeNumbers) v = std::round(v);
        v = std::clamp(v, lo, hi);
    }
    // Not-a-number never equals itself, so without the second test setting it again would count as
    // a change.
    bool same = v == value_ || (std::isnan(v) && std::isnan(value_));
    value_ = v;
    applyVisuals();
    return !same;
}

void Slider::setValue(float v) {
    if (store(v)) onValueChanged.invoke(value_);
}

void Slider::setValueWithoutNotify(float v) {
    store(v);
}

float Slider::normalizedValue() const {
    if (std::isnan(value_)) return value_;
    if (maxValue == minValue) return 0;
    // A reversed range works too: from 10 to 0, a value of 7.5 gives -2.5 / -10 = 0.25.
    return clamp01((value_ - minValue) / (maxValue - minValue));
}

void Slider::setNormalizedValue(float n) {
    setValue(minValue + (maxValue - minValue) * (std::isnan(n) ? n : clamp01(n)));
}

void Slider::refresh() {
    float n = normalizedValue();
    // Left as not-a-number, n would differ from shown_ on each call and redo the visuals every
    // time.
    if (std::isnan(n)) n = 0;
    if (n != shown_ || !(fillRect == shownFill_) || !(handleRect == shownHandle_) ||
        direction != shownDirection_)
        applyVisuals();
}

void Slider::applyVisuals() {
    float n = normalizedValue();
    if (std::isnan(n)) n = 0;
    shown_ = n;
    shownFill_ = fillRect;
    shownHandle_ = handleRect;
    shownDirection_ = direction;
    auto drive = [&](ObjRef target, bool handle) {
        GameObject* g = target.get();
        if (!g) return;
        auto* rt = g->getComponent<RectTransform>();
        if (!rt) return;
        // The fill spans 0..n along the direction; a handle sits at n.
        float lo = handle ? n : 0, hi = n;
        switch (direction) {
            case SliderDirection::LeftToRight:
                rt->setAnchors({lo, 0}, {hi, 1});
                break;
            case SliderDirection::RightToLeft:
                // At n = 0.3 the fill gets anchors 0.7 to 1, and the handle gets 0.7 for both.
                rt->setAnchors({1 - hi, 0}, {1 - lo, 1});
                break;
            case SliderDirection::BottomToTop:
                rt->setAnchors({0, lo}, {1, hi});
                break;
            case SliderDirection::TopToBottom:
                rt->setAnchors({0, 1 - hi}, {1, 1 - lo});
                break;
        }
    };
    drive(fillRect, false);
    drive(handleRect, true);
}

}  // namespace engine
