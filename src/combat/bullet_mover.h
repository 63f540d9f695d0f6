#pragma once
// An enemy bullet: flies straight until it touches something or leaves the view.

#include "platform/base/math.h"
#include "platform/scene/component.h"
#include "platform/scene/obj_ref.h"

namespace tumbrix {

/// Moves an enemy bullet and removes it past the camera's limit markers.
class BulletMover : public engine::Component {
  public:
    /// Unit flight direction.
    engine::Vec3 direction{};
    /// Units per second.
    float speed = 0;
    /// The camera's children "destroypointx1" / "x2" / "y1" / "y2": left, right, bottom and
    /// top limits.
    engine::ObjRef destroyx1;
    engine::ObjRef destroyx2;
    engine::ObjRef destroyy1;
    engine::ObjRef destroyy2;

    /// Finds the limit markers on the main camera.
    void start() override;
    /// Flies, then goes when past a limit.
    void update() override;
    /// Any contact ends the bullet (the ball decides the damage in the same contact).
    void onCollisionEnter(const engine::Collision2D& collision) override;
    /// Passing a "wow" trigger pops a near-miss exclamation; the bullet flies on.
    void onTriggerEnter(engine::Collider2D& other) override;
};

}  // namespace tumbrix
