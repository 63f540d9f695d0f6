#pragma once
// The ball: fling control, slow motion while aiming, screen-edge recovery, lives, shield,
// damage overlays and every contact the ball makes.

#include "platform/base/math.h"
#include "platform/routine/routine.h"
#include "platform/scene/component.h"
#include "platform/scene/obj_ref.h"

namespace engine {
class Rigidbody2D;
}  // namespace engine

namespace tumbrix {

class GlobalVariables;
class TimeManager;

/// The ball the player flings: press to aim, drag, release to fling.
class PlayerControl : public engine::Component {
  public:
    /// Drag (raw distance) that gives the full aim strength.
    static constexpr float kFullDrag = 130;
    /// Largest aim strength.
    static constexpr float kMaxStrength = 0.4f;
    /// Longest aim vector a fling uses.
    static constexpr float kMaxAim = 5;
    /// Force per unit of aim vector at strength 1.
    static constexpr float kForceScale = 20000;

    /// The ball's body; every velocity change and force goes through it.
    engine::Ref<engine::Rigidbody2D> rgd;
    /// Pointer pixels minus the ball's world position at the press, per axis.
    float deltaX = 0;
    float deltaY = 0;
    /// The press point in the world, at the camera's near clip plane.
    engine::Vec3 startPos{};
    /// The aim point while held.
    engine::Vec3 movepos3{};
    /// Aim strength in [0, 0.4] once the hold step has run.
    float distance = 0;
    /// Aim angle in degrees, [-180, 180].
    float angle = 0;
    /// While false a release applies no force and aiming does not slow time.
    bool movable = true;
    /// Lives left (see hit(): 3 drops straight to 1).
    int life = 3;
    /// Hits a shield still absorbs.
    int shieldVal = 0;
    /// Breakable guns hit since the ball was created.
    int breakableGunCount = 0;

    /// The effect spawned on every hit, kill and death.
    engine::ObjRef destroyEffect;
    engine::ObjRef destroyEffectNormal;
    engine::ObjRef destroyEffectAgression;
    /// The aim arrow, shown while the pointer is held.
    engine::ObjRef arrow;
    /// Vertical bounds of the ball.
    engine::ObjRef camBottom;
    engine::ObjRef startBottom;
    engine::ObjRef camTop;
    /// Damage overlays: light (life 2), heavier (life 1), last chance (life 0).
    engine::ObjRef life1;
    engine::ObjRef life2;
    engine::ObjRef life3;
    /// Applies slow motion.
    engine::Ref<TimeManager> timeManager;
    /// The running heal timer and injury loop.
    engine::RoutineHandle recoverCR;
    engine::RoutineHandle damageCR;

    /// Runs reset().
    void awake() override;
    /// Edge recovery, then the pointer cycle.
    void update() override;
    /// Time scale back to 1.
    void onDisable() override;
    void onDestroy() override;
    /// Bullets, hazards, enemies, breakables, collectables and the bonus.
    void onCollisionEnter(const engine::Collision2D& collision) override;
    /// Breakable guns.
    void onTriggerEnter(engine::Collider2D& other) override;

    /// Takes the body, stops it, turns it to 90 degrees, time scale 1, then resetLife().
    void reset();
    /// Lives back to the level's starting count (6 on levels 1-4 with easyFirst5).
    void resetLife();
    /// One life back.
    void recoverLife();
    /// Shows the overlay for the current life and (re)starts the heal timer and injury loop.
    void setLifeEffect();
    /// Waits `seconds` ticks (1 s, 10 s from level 21), then recoverLife().
    engine::Routine recoverTimer(int seconds);
    /// The injury effect every 0.5 s while life is below 3.
    engine::Routine damageEffect();
    /// One 150 ms pulse.
    void vibrate();
    /// Switches the hit effect for aggression mode and back.
    void setAgressionDestroyEffect();
    void setNormalDestroyEffect();
    /// Signed angle in degrees between +x and vec2 - vec1.
    static float AngleBetweenTwoPoints(engine::Vec2 vec1, engine::Vec2 vec2);
    /// The life count after one hit that costs a life (`life` above 0).
    static int lifeAfterHit(int life);

  private:
    void recoverFromEdges();
    void onPress();
    void onHold();
    void onRelease();
    void slowMotion();
    void stopBody();
    void harmfulHit(const engine::ObjRef& other);
    void die(const engine::ObjRef& other);
    void hitEnemy(const engine::ObjRef& enemy);
    void hitBreakable(const engine::ObjRef& breakable);
    void touchBonus();
    void spawnEffect(engine::Vec3 at);
    void showOverlay(const engine::ObjRef& overlay);
    void stopTimer(engine::RoutineHandle& h);
    void logEvent(const std::string& name);
    engine::Vec3 ballPosition() const;
};

}  // namespace tumbrix
