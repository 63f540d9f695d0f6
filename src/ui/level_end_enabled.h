#pragma once
// Holds a panel's continue button back for a moment.

#include "platform/scene/component.h"

namespace tumbrix {

/// Keeps the continue button hidden for two seconds after the panel opens, then grows it in.
class LevelEndEnabled : public engine::Component {
  public:
    engine::ObjRef continueButton;

    static constexpr float kHoldSeconds = 2;
    static constexpr float kGrowSeconds = 0.3f;

    void onEnable() override;
};

}  // namespace tumbrix
