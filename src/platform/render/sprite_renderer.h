#pragma once
// A procedural shape drawn in the world: colour, optional gradient material, outline.

#include <vector>

#include "platform/render/material.h"
#include "platform/render/render_component.h"
#include "platform/render/shape_mesh.h"

namespace engine {

/// Draws one shape centred on its object, `size` world units across before the object's
/// scale. With "_Color" in its material the fill is a vertical gradient in world space from
/// "_Color" at the bottom to "_Color2" (or "_Color" again) at the top, tinted by `color`.
class SpriteRenderer : public RenderComponent {
  public:
    Shape shape = Shape::Rect;
    /// Full width and height in world units.
    Vec2 size{1, 1};
    Color color = Color::white();
    bool flipX = false;
    bool flipY = false;
    /// This renderer's own material (copied with the object).
    Material material;
    /// Outline drawn outside the shape's edge; none when the width is 0.
    Color outlineColor = Color::black();
    float outlineWidth = 0;

    /// RoundedRect: corner radius in world units.
    float cornerRadius = 0.15f;
    /// Polygon: number of sides.
    int sides = 6;
    /// Star: number of points and inner radius as a share of the outer.
    int points = 5;
    float innerRatio = 0.5f;
    /// Spikes: triangles in the row (base at the bottom, tips at the top).
    int spikes = 5;
    /// Ring: width of the band in world units.
    float thickness = 0.1f;
    /// Custom: the polygon in local world units (size is not applied).
    std::vector<Vec2> customPoints;

    RenderKind renderKind() const override { return RenderKind::Sprite; }
    /// Takes another sprite's outline: shape, flips and shape parameters (not size or colours).
    void copyShapeFrom(const SpriteRenderer& from);
    /// The shape key with the given circle segments (size folded in where it matters).
    ShapeKey shapeKey(int segments) const;
    /// True when the material asks for a gradient.
    bool hasGradient() const { return material.hasProperty("_Color"); }
    /// Bottom and top colours of the fill (both `color` when there is no gradient).
    Color bottomColor() const;
    Color topColor() const;
};

}  // namespace engine
