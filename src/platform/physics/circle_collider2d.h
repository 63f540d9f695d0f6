#pragma once
// A circle collider.

#include "platform/physics/collider2d.h"

namespace engine {

/// A circle around the offset; the radius scales by the larger of the object's x and y scale.
class CircleCollider2D : public Collider2D {
  public:
    /// Radius in local units.
    float radius = 0.5f;

    void setRadius(float r);

  protected:
    void localPieces(std::vector<ShapePiece>& out) const override;
};

}  // namespace engine
