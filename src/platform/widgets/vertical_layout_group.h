#pragma once
// Stacks the active children of a UI object from the top down.

#include "platform/scene/component.h"

namespace engine {

/// Places the active children (with a RectTransform) top to bottom inside the padded rect,
/// `spacing` apart, each with its own height (sizeDelta.y, or its rect height). Children are
/// stretched to the padded width when controlChildWidth is set, else kept at their width
/// and aligned by childAlignment. With fitHeight the object's own height becomes the stacked
/// height (content of scroll views). The UI system re-applies the layout when the children,
/// their active flags or their heights change; markLayoutForRebuild applies it at once.
class VerticalLayoutGroup : public Component {
  public:
    enum class Align { Left, Center, Right };
    float spacing = 0;
    float paddingLeft = 0, paddingRight = 0, paddingTop = 0, paddingBottom = 0;
    bool controlChildWidth = true;
    Align childAlignment = Align::Center;
    bool fitHeight = false;

    /// Lays the children out now.
    void markLayoutForRebuild();
    /// Lays them out when something changed since the last layout (the UI calls it).
    void refresh();
    /// Height of the stacked children with padding and spacing.
    float preferredHeight() const;

  private:
    uint64_t signature() const;
    uint64_t lastSignature_ = 0;
};

}  // namespace engine
