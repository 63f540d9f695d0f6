#pragma once
// A ring of coins that bursts out of its centre and then clears itself away.

#include <vector>

#include "platform/component.h"
#include "platform/math.h"

namespace tumbrix::content {

/// Each time its object is shown, its children fly from the centre to their spots, hold, shrink
/// away, and the object hides itself. Runs on real time, so a slowed game still sees the whole
/// burst.
class CoinBurst : public engine::Component {
  public:
    /// Seconds to fly out, to hold, to shrink.
    float flyTime = 0.35f;
    float holdTime = 0.45f;
    float shrinkTime = 0.25f;

    /// Where each child ends its flight (anchored positions, in child order).
    std::vector<engine::Vec2> spots;

    void onEnable() override;
    void update() override;

  private:
    void pose(float t);
    float elapsed_ = 0;
};

}  // namespace tumbrix::content
