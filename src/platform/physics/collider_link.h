#pragma once
// Physics-side state of a Collider2D. Private to the physics layer.

#include <cstdint>
#include <vector>

#include "platform/base/math.h"

class b2Body;
class b2Fixture;

namespace engine {

class Collider2D;
class Physics;
class Rigidbody2D;

struct ColliderLink {
    Collider2D* collider = nullptr;
    Physics* physics = nullptr;
    /// Body the fixtures sit on; nullptr while on its own static body.
    Rigidbody2D* owner = nullptr;
    /// Own static body when no Rigidbody2D is above it.
    b2Body* staticBody = nullptr;
    std::vector<b2Fixture*> fixtures;
    bool attached = false;
    /// Waiting for its fixtures (built at the next step).
    bool pending = false;
    /// Place in the list of colliders whose pose can drift from their body's (-1: none).
    int tracked = -1;
    /// Transform epoch when the fixtures were built (object up to the body's object).
    uint64_t key = 0;
    Vec3 scale{1, 1, 1};
    /// Hierarchy and body epochs when a static collider last found no body above it.
    uint64_t parentsKey = ~0ull, bodiesKey = ~0ull;
    /// A static collider sliding along itself: where and when the strip ahead was last woken,
    /// and how far that look reaches.
    float aheadFromX = 0, aheadFromY = 0, aheadDirX = 0, aheadDirY = 0, aheadReach = 0;
    double aheadAt = 0;
};

}  // namespace engine
