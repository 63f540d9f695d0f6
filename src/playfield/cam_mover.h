#pragma once
// The camera driver that follows the ball itself, under the hub's gate and checkpoint limits.

#include "platform/base/math.h"
#include "platform/scene/component.h"
#include "platform/scene/obj_ref.h"

namespace tumbrix {

/// Sits on the main camera; every physics step damps toward the target and applies the limits.
class CamMover : public engine::Component {
  public:
    /// Smoothing time of the follow, seconds.
    float dampTime = 0.15f;
    /// State of the damped follow.
    engine::Vec3 velocity{};
    /// What the camera follows; the object named "player" when left empty.
    engine::ObjRef target;
    /// Added to the follow destination.
    engine::Vec3 offset{};
    /// Direction of the camera's last vertical move.
    bool falling = false;
    bool climbing = false;
    /// Markers at the top and bottom edge of the view, riding with the camera.
    engine::ObjRef camTop;
    engine::ObjRef camBottom;
    /// Camera y at the end of the previous physics step; -1000 means none yet.
    float previous = -1000;
    /// Kept for the scene; nothing reads it.
    float transformpos = -1000;

    void start() override;
    void fixedUpdate() override;

    /// Critically damped step from `current` toward `goal` (no speed limit).
    static engine::Vec3 smoothDamp(engine::Vec3 current, engine::Vec3 goal, engine::Vec3& velocity,
                                   float smoothTime, float deltaTime);

  private:
    void holdAtPrevious();
};

}  // namespace tumbrix
