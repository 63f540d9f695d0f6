#pragma once
// Puts a level-end panel's parts in order each time it opens.

#include <vector>

#include "platform/scene/component.h"

namespace tumbrix {

/// On a level-end panel: delays the continue button of the booster offer, clears the last
/// coin bursts, sets up the mid task and switches the listed objects off and on.
class PanelObjectController : public engine::Component {
  public:
    engine::ObjRef continueButton;
    bool useGeneric = false;
    /// Seconds the continue button stays hidden on the booster offer.
    float butonDelay = 1;
    std::vector<engine::ObjRef> disableOnEnable;
    std::vector<engine::ObjRef> enableOnEnable;

    static constexpr float kGrowSeconds = 0.3f;

    void onEnable() override;
};

}  // namespace tumbrix
