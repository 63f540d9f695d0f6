#pragma once
// Enemies and bosses: wake below the camera's activation marker, turn to the ball, drift
// towards it and fire volleys; hits shake them and make them smoke, enough hits kill them.

#include <string>

#include "platform/base/math.h"
#include "platform/routine/routine.h"
#include "platform/scene/component.h"
#include "platform/scene/obj_ref.h"

namespace engine {
class Rigidbody2D;
}  // namespace engine

namespace tumbrix {

class GlobalVariables;

/// One enemy or boss (tag "enemy" or "enemyboss"); its name is its template's name.
class EnemyAI : public engine::Component {
  public:
    /// Own body, moved and turned through the physics world.
    engine::Ref<engine::Rigidbody2D> rb;
    /// Share of the remaining turn made per second.
    float rotSpeed = 2;
    /// Drift towards the ball, units per second.
    float moveSpeed = 5;
    /// Unit vector to the ball, refreshed every frame.
    engine::Vec2 movement{};

    /// Gun barrels 1 to 4 and their muzzles; a bullet flies from barrel to muzzle.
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
    /// Bullet template fired by every barrel.
    engine::ObjRef bullet;
    /// Wait before the next volley.
    float timeBtwShots = 0;
    /// Interval between volleys (copied into timeBtwShots whenever a barrel fires).
    float startTimeBtwShots = 1;
    /// Speed given to each bullet.
    float bulletSpeed = 4;
    /// Never fires.
    bool disableFire = false;

    /// Below the activation marker at least once; never goes back.
    bool active = false;
    /// Hits taken.
    int damage = 0;
    /// Hits that kill.
    int health = 1;
    /// The camera's child "enemyactivepoint".
    engine::ObjRef enemyactivepoint;

    /// Patrols between two points (the tutorial's enemy).
    bool tutorial = false;
    engine::ObjRef leftMovePoint;
    engine::ObjRef rightMovePoint;
    /// First patrol target.
    engine::ObjRef startMovePoint;
    /// Current patrol target.
    engine::Vec3 targetMovePoint{};

    /// Takes the marker and body, starts the volleys and tunes itself to the level.
    void start() override;
    /// Wakes below the marker; turns to the ball.
    void update() override;
    /// Drifts while awake, stays pinned while dormant; tutorial patrol bounds.
    void fixedUpdate() override;
    /// Protector bullets and spears hit here; the ball handles its own hits.
    void onCollisionEnter(const engine::Collision2D& collision) override;

    /// One hit; true when it killed (the object is then already on its way out). Hits on an
    /// enemy already killed this frame do nothing.
    bool applyHit();
    /// Starts ShakeNow.
    void shake(float duration, float magnitude);
    /// Fires one bullet from one barrel, if this enemy may fire and the barrel is up.
    void spawner(engine::ObjRef barrel, engine::ObjRef muzzle);
    /// One physics step of drift along `direction`.
    void move(engine::Vec2 direction);

    /// Volley loop: wait, fire every barrel in use, repeat while the ball exists.
    engine::Routine spawnProcess();
    /// Smoke every half second while the enemy lives.
    engine::Routine damageEffect();
    /// Jitters the enemy in place.
    engine::Routine ShakeNow(float duration, float magnitude);

  private:
    void applyLevelBase(GlobalVariables& hub);
    void applyEasyPack(const GlobalVariables& hub);
    void applyLateLevel(const GlobalVariables& hub);
    /// Turns the body by `t` of the shorter way to `targetDegrees`.
    void turnTowards(float targetDegrees, float t);
    bool isBoss() const;
    bool ballShown() const;
    bool nameHas(const std::string& part) const;
    bool tagHas(const std::string& part) const;
};

}  // namespace tumbrix
