#pragma once
// Collider pieces as Box2D shapes. Private to the physics layer's .cpp files.

#include "platform/physics/shape_piece.h"

class b2CircleShape;
class b2PolygonShape;

namespace engine {

/// Fills a Box2D circle from a circle piece.
void toB2Circle(const ShapePiece& piece, b2CircleShape& out);
/// Fills a Box2D polygon from a polygon piece (convex hull of its vertices) with `skin` added
/// to its radius; false when the piece is degenerate (no area).
bool toB2Polygon(const ShapePiece& piece, float skin, b2PolygonShape& out);

}  // namespace engine
