#pragma once
// What a component learns about a collision that began.

#include "platform/base/math.h"
#include "platform/scene/obj_ref.h"

namespace engine {

class Collider2D;
class Rigidbody2D;

/// Passed to onCollisionEnter, seen from the receiving side ("own" below).
struct Collision2D {
    /// The other side's object: its body's object when it has a body, else its collider's.
    ObjRef gameObject;
    /// The other collider.
    Collider2D* collider = nullptr;
    /// Own collider.
    Collider2D* otherCollider = nullptr;
    /// The other collider's body (nullptr for a static collider).
    Rigidbody2D* rigidbody = nullptr;
    /// Own body (nullptr for a static collider).
    Rigidbody2D* otherRigidbody = nullptr;
    /// Velocity of the other side relative to own side at the contact point.
    Vec2 relativeVelocity;
    /// Contact point in world space (mean of the manifold's points).
    Vec2 point;
    /// Unit contact normal pointing from the other collider towards own.
    Vec2 normal;
};

}  // namespace engine
