#pragma once
// A polygon collider from a list of points.

#include <vector>

#include "platform/physics/collider2d.h"

namespace engine {

/// A simple polygon in local units (either winding). Convex polygons of up to 8 points are one
/// shape; larger or concave ones are split into convex pieces. No points: no shape.
class PolygonCollider2D : public Collider2D {
  public:
    std::vector<Vec2> points;

    void setPoints(std::vector<Vec2> p);

    /// Splits a simple polygon into convex pieces of at most 8 vertices (empty when degenerate).
    static void split(const std::vector<Vec2>& points, std::vector<ShapePiece>& out);

  protected:
    void localPieces(std::vector<ShapePiece>& out) const override;
};

}  // namespace engine
