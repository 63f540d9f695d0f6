#pragma once
// Base of the 2D collider shapes: the part of a body (or of a static object) that touches.

#include <vector>

#include "platform/base/math.h"
#include "platform/physics/shape_piece.h"
#include "platform/scene/component.h"
#include "platform/scene/runtime_ptr.h"

namespace engine {

class Rigidbody2D;
struct ColliderLink;

/// A collider joins the nearest Rigidbody2D on its object or an ancestor; with none it sits
/// on a static body that follows the object's transform. Shapes scale with the object's
/// lossy scale. bounds(), isTouching() and overlapPoint() are computed from the current
/// transforms, so they work for objects that never take part in a physics step.
///
/// Field edits made before the next physics step are picked up by it; later shape edits need
/// the setters (or refresh()) to reach the physics world.
class Collider2D : public Component {
  public:
    Collider2D() = default;
    Collider2D(const Collider2D&) = default;
    ~Collider2D() override;

    /// A trigger reports overlaps (onTriggerEnter) and does not push.
    bool isTrigger = false;
    /// Only for bounds and touching tests, never in the physics world. Colliders on UI
    /// objects (with a RectTransform) are always so: their pixel coordinates are not the
    /// arena's.
    bool geometryOnly = false;
    /// Shape offset in the object's local space.
    Vec2 offset{};
    /// Coulomb friction (mixed by geometric mean).
    float friction = 0.4f;
    /// Restitution 0..1 (the larger of the pair wins).
    float bounciness = 0;

    void setTrigger(bool trigger);
    void setOffset(Vec2 o);
    void setFriction(float f);
    void setBounciness(float b);
    /// Rebuilds the shape in the physics world after its fields were edited.
    void refresh();

    /// The body this collider belongs to; nullptr for a static collider.
    Rigidbody2D* attachedRigidbody() const;
    /// World-space axis-aligned bounds of the shape at the current transform.
    Bounds bounds() const;
    /// Whether the two shapes overlap or touch at the current transforms (both enabled).
    bool isTouching(const Collider2D& other) const;
    /// Whether the world point lies inside or on the shape.
    bool overlapPoint(Vec2 point) const;

    /// The shape as convex pieces in world space at the current transform.
    void worldPieces(std::vector<ShapePiece>& out) const;

    void onEnable() override;
    void onDisable() override;
    void onDestroy() override;

  protected:
    /// The shape in the object's local space before scale, as convex pieces.
    virtual void localPieces(std::vector<ShapePiece>& out) const = 0;
    /// Marks the shape for a rebuild at the next physics step.
    void shapeChanged();

  private:
    friend class Physics;
    /// The pieces mapped into the frame (framePos, frameRot) of the body they sit on.
    void framePieces(std::vector<ShapePiece>& out, Vec2 framePos, float frameRot) const;
    RuntimePtr<ColliderLink> link_;
};

}  // namespace engine
