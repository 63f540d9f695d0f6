#pragma once
// Result of a physics ray cast.

#include "platform/base/math.h"

namespace engine {

class Collider2D;
class Rigidbody2D;

/// The nearest collider a ray hit; false when it hit nothing.
struct RaycastHit2D {
    Collider2D* collider = nullptr;
    Rigidbody2D* rigidbody = nullptr;
    Vec2 point;
    Vec2 normal;
    /// Distance from the origin along the ray.
    float distance = 0;
    /// Distance as a fraction of the cast length.
    float fraction = 0;
    explicit operator bool() const { return collider != nullptr; }
};

}  // namespace engine
