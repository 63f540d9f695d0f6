#pragma once
// One convex piece of a collider's shape.

#include "platform/base/math.h"

namespace engine {

/// A circle (center, radius) or a convex polygon of up to 8 vertices with a rounding radius.
struct ShapePiece {
    static constexpr int kMaxVertices = 8;
    bool circle = false;
    int count = 0;
    Vec2 v[kMaxVertices];
    /// Circle radius, or the polygon's rounded-edge radius.
    float radius = 0;
    Vec2 center() const { return v[0]; }
};

}  // namespace engine
