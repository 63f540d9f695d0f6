#pragma once
// A protector ally: hovers low on the screen under the ball, races to catch up when the ball
// climbs away, and fires volleys that only enemies feel.

#include "platform/base/math.h"
#include "platform/routine/routine.h"
#include "platform/scene/component.h"
#include "platform/scene/obj_ref.h"

namespace engine {
class Rigidbody2D;
}  // namespace engine

namespace tumbrix {

/// Follows the ball sideways at the height of the camera's "protectorpoint" and fires bullets
/// tagged "allybullet" from up to four barrels.
class ProtectorAI : public engine::Component {
  public:
    /// Speed while the ball is more than kCatchUpGap above the ally.
    static constexpr float kCatchUpSpeed = 25;
    static constexpr float kCatchUpGap = 3.5f;
    /// An ally this far above the top of the view is put back on its follow point.
    static constexpr float kRegroupMargin = 1;

    /// Own body; its rotation is frozen.
    engine::Ref<engine::Rigidbody2D> rb;
    /// Follow speed, units per second.
    float moveSpeed = 5;
    /// Unit vector to the follow point, refreshed every frame.
    engine::Vec2 movement{};
    /// The camera's child "protectorpoint": the height the ally keeps.
    engine::ObjRef protectorPoint;

    /// Barrels 1 to 4 and their muzzles; a bullet flies from barrel to muzzle.
    engine::ObjRef namlu;
    engine::ObjRef namlu2;
    engine::ObjRef namlu3;
    engine::ObjRef namlu4;
    engine::ObjRef firePoint;
    engine::ObjRef firePoint2;
    engine::ObjRef firePoint3;
    engine::ObjRef firePoint4;
    /// Barrels in use, 0 to 4.
    int namluCount = 0;
    /// Bullet template (moved by BulletMover).
    engine::ObjRef bullet;
    /// Wait before the next volley.
    float timeBtwShots = 0;
    /// Interval between volleys (copied into timeBtwShots whenever a barrel fires).
    float startTimeBtwShots = 1;
    /// Speed given to each bullet.
    float bulletSpeed = 8;
    /// Never fires.
    bool disableFire = false;
    /// Moves and fires; set when the ally first comes up.
    bool active = false;

    /// Takes the protector point and the body.
    void awake() override;
    /// Starts the volley loop each time the ally is shown (hiding it ends the loop).
    void onEnable() override;
    /// Aims the follow vector at the ball's x on the protector point's height. An ally left
    /// above the view (the level was rebuilt under it, or the ball dropped back a long way)
    /// comes straight back to its follow point: the follow speed only races upwards.
    void update() override;
    /// Moves along the follow vector, fast when the ball is far above.
    void fixedUpdate() override;

    /// Fires one bullet from one barrel, if the ally may fire and the barrel is there.
    void spawner(engine::ObjRef barrel, engine::ObjRef muzzle);
    /// Volley loop: wait, fire every barrel in use, repeat while the ball exists.
    engine::Routine spawnProcess();

  private:
    bool ballShown() const;
    bool aboveTheView() const;
    void regroup(engine::Vec2 at);
};

}  // namespace tumbrix
