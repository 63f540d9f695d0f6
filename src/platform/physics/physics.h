#pragma once
// The scene's 2D physics world (Box2D underneath) and its contact delivery.

#include <cstdint>
#include <memory>
#include <vector>

#include "platform/base/math.h"
#include "platform/physics/box_collider2d.h"
#include "platform/physics/circle_collider2d.h"
#include "platform/physics/collider2d.h"
#include "platform/physics/collision2d.h"
#include "platform/physics/polygon_collider2d.h"
#include "platform/physics/raycast_hit2d.h"
#include "platform/physics/rigidbody2d.h"

namespace engine {

class Scene;
class GameObject;
struct BodyLink;
struct ColliderLink;

/// Owns the world. Each fixed step: colliders enabled since the last step get their shapes,
/// transforms moved by code carry their bodies along, the world steps, bodies write their
/// pose back. Then the contacts that began in the step are delivered: onCollisionEnter to
/// both sides, or onTriggerEnter to both sides when either collider is a trigger. A side is
/// the collider's object and, when its body sits on an ancestor, the body's object; every
/// component there that declares the hook is called, enabled or not. A contact is dropped
/// when either collider has been hidden or disabled meanwhile (also by an earlier callback);
/// objects whose destroy is pending still get theirs.
class Physics {
  public:
    explicit Physics(Scene& scene);
    ~Physics();
    Physics(const Physics&) = delete;
    Physics& operator=(const Physics&) = delete;

    /// Units/s² (default (0, -9.81)).
    Vec2 gravity() const;
    void setGravity(Vec2 g);
    /// Solver iterations per step.
    int velocityIterations = 8;
    int positionIterations = 3;

    /// One fixed step of `dt` seconds.
    void step(float dt);
    /// Delivers the begin-contacts queued by the last step.
    void deliverContacts();
    /// Pushes pending colliders and transforms moved by code into the world (steps and
    /// queries do it themselves).
    void syncTransforms();

    /// Nearest collider along the ray from `origin` in `direction` within `distance`.
    RaycastHit2D raycast(Vec2 origin, Vec2 direction, float distance = 1e6f,
                         bool hitTriggers = true);
    /// A collider whose shape contains the point, or nullptr.
    Collider2D* overlapPoint(Vec2 point, bool hitTriggers = true);
    /// A box around one solid (non-trigger) shape in the world, with its collider.
    struct SolidBox {
        Vec2 min, max;
        Collider2D* collider;
    };
    /// Replaces `out` with a box around every shape a ray that skips triggers can meet, as
    /// the world stands now: a ray crossing none of them hits nothing.
    void solidBoxes(std::vector<SolidBox>& out);
    /// Bodies in the world, static collider bodies included.
    int bodyCount() const;
    /// True while any moving (dynamic or kinematic) body is awake.
    bool anyBodyAwake() const;
    /// When on, the time spent inside Box2D's own world step is summed (benchmarks).
    void setProfiling(bool on) { profiling_ = on; }
    /// Seconds spent in Box2D's world step since profiling was turned on.
    double worldStepSeconds() const { return worldStepSeconds_; }
    uint64_t worldSteps() const { return worldSteps_; }
    /// Seconds spent in step() as a whole (the world step included) and in syncTransforms()
    /// since profiling was on.
    double physicsSeconds() const { return physicsSeconds_; }
    /// Ray casts since profiling was turned on. Every 256th is also cast a few times through
    /// this layer and as often through bare Box2D (b2World::RayCast) on the same world, and
    /// both batches are timed: the seconds of all such casts on each side.
    uint64_t queries() const { return queries_; }
    double layerQuerySeconds() const { return layerQuerySeconds_; }
    double bareQuerySeconds() const { return bareQuerySeconds_; }
    /// Seconds those side-by-side casts took in all (not part of the game's own work).
    double probeSeconds() const { return probeSeconds_; }
    /// Begin-contacts waiting for delivery.
    size_t queuedContacts() const;

  private:
    friend class Rigidbody2D;
    friend class Collider2D;
    struct Impl;

    void stepOnce(float dt);
    RaycastHit2D castRay(Vec2 origin, Vec2 direction, float distance, bool hitTriggers);
    RaycastHit2D profiledRaycast(Vec2 origin, Vec2 direction, float distance, bool hitTriggers);

    // From the components.
    BodyLink& ensureBody(Rigidbody2D& rb);
    void bodyStateChanged(Rigidbody2D& rb);
    void releaseBody(Rigidbody2D& rb);
    void colliderEnabled(Collider2D& c);
    void colliderDisabled(Collider2D& c);
    void releaseCollider(Collider2D& c);
    void colliderShapeChanged(Collider2D& c);
    void colliderMaterialChanged(Collider2D& c);
    void teleport(Rigidbody2D& rb, Vec2 p, float degrees);

    Scene& scene_;
    bool profiling_ = false;
    double worldStepSeconds_ = 0;
    double physicsSeconds_ = 0;
    uint64_t worldSteps_ = 0;
    uint64_t queries_ = 0;
    uint64_t querySamples_ = 0;
    double layerQuerySeconds_ = 0;
    double bareQuerySeconds_ = 0;
    double probeSeconds_ = 0;
    std::unique_ptr<Impl> impl_;
};

}  // namespace engine
