#pragma once
// Root of a screen-space UI tree.

#include "platform/scene/component.h"

namespace engine {

/// Marks the top of a screen-space tree laid out on the 1080 × 1920 reference screen.
/// Canvases stack by sortingOrder (higher is drawn later, on top); equal orders stack in the
/// order they were enabled. A canvas below another canvas is part of that canvas's tree and
/// does not stack on its own.
class Canvas : public Component {
  public:
    int sortingOrder = 0;
    /// The reference screen the tree is laid out on.
    static constexpr float kReferenceWidth = 1080;
    static constexpr float kReferenceHeight = 1920;

    void onEnable() override;
    void onDisable() override;
    /// Enable order, for stable stacking of equal sorting orders.
    uint64_t enableSerial() const { return serial_; }

  private:
    friend class Ui;
    uint64_t serial_ = 0;
};

}  // namespace engine
