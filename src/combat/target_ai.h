#pragma once
// A target the ball breaks with a fixed number of hits (the building on top of a level).

#include "platform/routine/routine.h"
#include "platform/scene/component.h"

namespace tumbrix {

/// Takes ball hits, scores each one, and on the last one raises a flag and opens the
/// building reward.
class TargetAI : public engine::Component {
  public:
    /// Hits that break the target.
    int health = 4;
    /// Hits taken.
    int damage = 0;

    /// Ball contacts score, shake and wear the target down.
    void onCollisionEnter(const engine::Collision2D& collision) override;
    /// Starts ShakeNow.
    void shake(float duration, float magnitude);
    /// Jitters the target in place.
    engine::Routine ShakeNow(float duration, float magnitude);
};

}  // namespace tumbrix
