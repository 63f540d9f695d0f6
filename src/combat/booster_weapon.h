#pragma once
// A booster's weapon that rides with the ball: a spear pointing where the ball flies, or
// blades and a hammer circling it.

#include "platform/base/math.h"
#include "platform/scene/component.h"

namespace engine {
class Rigidbody2D;
}  // namespace engine

namespace tumbrix {

/// Keeps its kinematic body on the hub's ball every physics step. Enemies take a hit from
/// anything tagged "spear" that touches them, so the weapon only has to be there.
class BoosterWeapon : public engine::Component {
  public:
    /// Turns to the ball's flight direction (a spear) instead of spinning.
    bool followFlight = true;
    /// Degrees per second while spinning.
    float spinSpeed = 0;

    void awake() override;
    /// Starts where the ball is, so a weapon shown mid-level never sweeps across the field.
    void onEnable() override;
    void fixedUpdate() override;

  private:
    bool ballPose(engine::Vec2& pos, engine::Vec2& velocity) const;
    engine::Rigidbody2D* body_ = nullptr;
    float angle_ = 90;
};

}  // namespace tumbrix
