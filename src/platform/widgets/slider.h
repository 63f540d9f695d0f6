#pragma once
// A UI bar showing a value between a minimum and a maximum.

#include "platform/scene/component.h"
#include "platform/scene/obj_ref.h"
#include "platform/widgets/listeners.h"

namespace engine {

class RectTransform;

/// Fill direction of a slider.
enum class SliderDirection { LeftToRight, RightToLeft, BottomToTop, TopToBottom };

/// The fill child's anchors follow the normalised value (the fill spans anchor 0..value of
/// the fill area along the direction); an optional handle sits at the value. Interactable
/// sliders follow a pointer pressed on them.
class Slider : public Component {
  public:
    float minValue = 0;
    float maxValue = 1;
    bool wholeNumbers = false;
    SliderDirection direction = SliderDirection::LeftToRight;
    /// The pointer drags the value (off for display bars).
    bool interactable = false;
    /// The fill's object (its RectTransform is driven), and an optional handle's.
    ObjRef fillRect;
    ObjRef handleRect;
    Listeners<float> onValueChanged;

    float value() const { return value_; }
    /// Clamped to min..max (rounded when wholeNumbers); listeners run when it changes.
    /// Not-a-number is kept (the fill is then empty).
    void setValue(float v);
    void setValueWithoutNotify(float v);
    /// 0..1 over min..max.
    float normalizedValue() const;
    void setNormalizedValue(float n);

    void awake() override { applyVisuals(); }
    /// Moves the fill and handle to the value (setValue does it too).
    void applyVisuals();
    /// applyVisuals when the value, range or fill objects changed since (the UI calls it
    /// each frame, so fields set directly show up).
    void refresh();

  private:
    bool store(float v);
    float value_ = 0;
    float shown_ = -1;
    ObjRef shownFill_, shownHandle_;
    SliderDirection shownDirection_ = SliderDirection::LeftToRight;
};

}  // namespace engine
