/*
 * Describes a circle as one piece whose single vertex is its centre; setRadius() calls
 * shapeChanged() after storing.
 */
#include "platform/physics/circle_collider2d.h"

namespace engine {

void CircleCollider2D::setRadius(float r) {
    radius = r;
    shapeChanged();
}

void CircleCollider2D::localPieces(std::vector<ShapePiece>& out) const {
    ShapePiece& p = out.emplace_back();
    p.circle = true;
    p.count = 1;
    p.v[0] = offset;
    p.radius = radius;
}

}  // namespace engine
