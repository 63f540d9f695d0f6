#pragma once
// The coin burst of a gold payout: coins fly from a centre to the burst's spots and vanish.

#include <vector>

#include "platform/scene/component.h"
#include "platform/tween/tween_sequence.h"

namespace tumbrix {

/// On a coin-burst object: child 0 is the centre, every later child a spot a coin flies to.
/// Plays each time the object is shown.
class GoldEffecter : public engine::Component {
  public:
    /// Where the coins start (child 0).
    engine::ObjRef centerpoint;
    /// Where they go (children 1 to last, in order).
    std::vector<engine::ObjRef> golds;
    /// All flights of a burst run together in it.
    engine::Sequence seq;

    /// Flight of a coin to its spot.
    static constexpr float kFlightSeconds = 0.3f;
    /// Shrinking away after the hold.
    static constexpr float kVanishSeconds = 0.3f;

    /// Takes the centre and the spots, makes the sequence.
    void awake() override;
    /// Plays the burst.
    void onEnable() override;
    /// Stays hidden, so showing its panel again does not replay it.
    void onDisable() override;

  private:
    /// After the flight: a short random hold, then shrink and remove.
    void settle(engine::ObjRef coin);
};

}  // namespace tumbrix
