#pragma once
// Physics-side state of a Rigidbody2D. Private to the physics layer.

#include <cstdint>
#include <vector>

#include "platform/base/math.h"
#include "platform/physics/rigidbody2d.h"

class b2Body;

namespace engine {

class Collider2D;
class Physics;

struct BodyLink {
    Rigidbody2D* rb = nullptr;
    Physics* physics = nullptr;
    b2Body* body = nullptr;
    /// Colliders whose fixtures sit on this body.
    std::vector<Collider2D*> colliders;
    /// Place in the world's body list.
    int index = -1;
    /// Transform epoch when the body last matched its object (a later stamp on the chain moved it).
    uint64_t key = 0;
    Vec3 scale{1, 1, 1};
    /// Pose last written into the object (or read from it).
    float lastX = 0, lastY = 0, lastAngle = 0;
    /// World depth of the object as last seen (steps move bodies in the plane only).
    float z = 0;

    // Settings as last pushed to Box2D.
    BodyType type = BodyType::Dynamic;
    float mass = 1, gravityScale = 1, linearDrag = 0, angularDrag = 0;
    uint32_t constraints = 0;
    CollisionDetection detection = CollisionDetection::Discrete;
    bool simulated = true;
    /// Whether the Box2D body is enabled.
    bool on = true;

    // Velocity set before the body existed.
    Vec2 startVelocity{};
    float startAngularVelocity = 0;

    // Moves for the next step, and what they replace for that step.
    bool movePos = false, moveRot = false;
    Vec2 posTarget{};
    float rotTarget = 0;
    Vec2 savedVelocity{};
    float savedAngularVelocity = 0;
    // Position before the step, for frozen axes.
    float holdX = 0, holdY = 0;
};

}  // namespace engine
