#pragma once
// A UI viewport whose content is dragged up and down.

#include "platform/scene/component.h"
#include "platform/scene/obj_ref.h"
#include "platform/widgets/listeners.h"

namespace engine {

/// Scrolls `content` (a RectTransform, usually a child of the viewport) inside `viewport`
/// (this object when unset). The vertical normalised position is 1 with the content's top at
/// the viewport's top and 0 with its bottom at the viewport's bottom; content shorter than
/// the viewport stays at the top (position 1). Drags move the content with the pointer,
/// clamped to 0..1; a drag that starts on a button cancels that button's click.
class ScrollView : public Component {
  public:
    ObjRef content;
    ObjRef viewport;
    bool vertical = true;
    /// Pointer travel (reference pixels) before a press becomes a drag.
    float dragThreshold = 10;
    Listeners<float> onValueChanged;

    /// 0 bottom .. 1 top.
    float verticalNormalizedPosition();
    void setVerticalNormalizedPosition(float p);
    /// Content height minus viewport height (0 when the content fits).
    float scrollRange();
    bool dragging() const { return dragging_; }

    /// Moves the content by `dy` reference pixels (positive: content up), clamped.
    void scrollBy(float dy);

  private:
    friend class Ui;
    bool dragging_ = false;
};

}  // namespace engine
