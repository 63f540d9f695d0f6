#pragma once
// Slow motion while the player aims.

#include "platform/scene/component.h"

namespace tumbrix {

/// Slows the whole game while aiming, with a fixed step to match.
class TimeManager : public engine::Component {
  public:
    /// Global time scale while aiming.
    float slowdownFactor = 0.05f;
    /// Fixed physics step = time scale × this (0.001 s with the defaults).
    float slowdownLength = 0.02f;

    /// Slows time, only while a level is being played.
    void DoSLowMotion();
};

}  // namespace tumbrix
