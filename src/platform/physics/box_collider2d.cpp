/*
 * Turns the box into one four-cornered piece and calls shapeChanged() after each setter.
 */
#include "platform/physics/box_collider2d.h"

namespace engine {

void BoxCollider2D::setSize(Vec2 s) {
    size = s;
    shapeChanged();
}

void BoxCollider2D::setEdgeRadius(float r) {
    edgeRadius = r;
    shapeChanged();
}

void BoxCollider2D::localPieces(std::vector<ShapePiece>& out) const {
    ShapePiece& p = out.emplace_back();
    float hx = size.x * 0.5f, hy = size.y * 0.5f;
    p.count = 4;
    // Size (2, 1) at offset (3, 0) spans (2, -0.5) to (4, 0.5).
    p.v[0] = offset + Vec2{-hx, -hy};
    p.v[1] = offset + Vec2{hx, -hy};
    p.v[2] = offset + Vec2{hx, hy};
    p.v[3] = offset + Vec2{-hx, hy};
    // A negative radius counts as 0.
    p.radius = edgeRadius > 0 ? edgeRadius : 0;
}

}  // namespace engine
