#pragma once
// A 2D physics body on a scene object; colliders on it and below it are its shape.

#include <cstdint>

#include "platform/base/math.h"
#include "platform/scene/component.h"
#include "platform/scene/runtime_ptr.h"

namespace engine {

struct BodyLink;

/// How a body moves: by forces and contacts, by its velocity only, or not at all.
enum class BodyType { Dynamic, Kinematic, Static };

/// Force: applied over the next step (mass · acceleration). Impulse: changes velocity at once.
enum class ForceMode { Force, Impulse };

/// Discrete checks overlaps at each step; Continuous sweeps the body between steps so a fast
/// one cannot pass through other moving bodies (moving-vs-static is always swept).
enum class CollisionDetection { Discrete, Continuous };

/// Bits of Rigidbody2D::constraints.
struct Constraints {
    static constexpr uint32_t None = 0;
    static constexpr uint32_t FreezePositionX = 1;
    static constexpr uint32_t FreezePositionY = 2;
    static constexpr uint32_t FreezeRotation = 4;
    static constexpr uint32_t FreezePosition = FreezePositionX | FreezePositionY;
    static constexpr uint32_t FreezeAll = FreezePosition | FreezeRotation;
};

/// A body in the scene's physics world. It is created when the object is first enabled,
/// switched off while the object is hidden and destroyed with it. After each step its pose
/// is written into the object's transform (x, y and rotation; z is kept); moving the object
/// from code teleports the body before the next step.
///
/// The fields below may be changed at any time: the body picks them up at the next step.
class Rigidbody2D : public Component {
  public:
    Rigidbody2D() = default;
    Rigidbody2D(const Rigidbody2D&) = default;
    ~Rigidbody2D() override;

    /// Dynamic, kinematic or static.
    BodyType bodyType = BodyType::Dynamic;
    /// The body's mass in kg, whatever the size of its colliders.
    float mass = 1;
    /// Multiplies the world's gravity for this body.
    float gravityScale = 1;
    /// Linear damping (1/s).
    float linearDrag = 0;
    /// Angular damping (1/s).
    float angularDrag = 0.05f;
    /// Constraints:: bits; frozen axes keep their value through every step.
    uint32_t constraints = Constraints::None;
    /// Continuous sweeps the body against other moving bodies too.
    CollisionDetection collisionDetection = CollisionDetection::Discrete;
    /// False takes the body out of the world while keeping it.
    bool simulated = true;

    /// Linear velocity in units/s.
    Vec2 velocity() const;
    void setVelocity(Vec2 v);
    /// Angular velocity in degrees/s, counter-clockwise.
    float angularVelocity() const;
    void setAngularVelocity(float degreesPerSecond);
    /// Force at the centre of mass (Force: over the next step; Impulse: now).
    void addForce(Vec2 force, ForceMode mode = ForceMode::Force);
    /// Force at a world point, which also turns the body.
    void addForceAtPosition(Vec2 force, Vec2 point, ForceMode mode = ForceMode::Force);
    /// Torque in N·m (Force: over the next step; Impulse: angular impulse now).
    void addTorque(float torque, ForceMode mode = ForceMode::Force);
    /// Moves the body to `position` during the next step, sweeping what lies between.
    void movePosition(Vec2 position);
    /// Turns the body to `degrees` during the next step.
    void moveRotation(float degrees);
    /// World position of the body (its object's when it has no body yet).
    Vec2 position() const;
    /// World rotation of the body in degrees.
    float rotation() const;
    /// Teleports body and object now.
    void setPosition(Vec2 p);
    /// Turns body and object now.
    void setRotation(float degrees);
    /// Centre of mass in world coordinates.
    Vec2 worldCenterOfMass() const;
    /// Puts the body to sleep until something touches it or wakeUp() is called.
    void sleep();
    void wakeUp();
    bool isSleeping() const;
    /// True once the body exists in the world.
    bool hasBody() const;

    void onEnable() override;
    void onDisable() override;
    void onDestroy() override;

  private:
    friend class Physics;
    RuntimePtr<BodyLink> link_;
};

}  // namespace engine
