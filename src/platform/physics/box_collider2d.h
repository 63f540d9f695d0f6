#pragma once
// A box collider, optionally with rounded edges.

#include "platform/physics/collider2d.h"

namespace engine {

/// A size.x × size.y box centred on the offset; edgeRadius rounds it outwards.
class BoxCollider2D : public Collider2D {
  public:
    /// Full width and height in local units.
    Vec2 size{1, 1};
    /// Rounds the corners and grows the box by this much on every side.
    float edgeRadius = 0;

    void setSize(Vec2 s);
    void setEdgeRadius(float r);

  protected:
    void localPieces(std::vector<ShapePiece>& out) const override;
};

}  // namespace engine
