#pragma once
// Procedural shapes turned into triangles, in the shape's own units (centred on the origin).

#include <cstdint>
#include <vector>

#include "platform/base/math.h"

namespace engine {

/// The procedural shapes a sprite renderer or a particle can take.
enum class Shape : uint8_t {
    Rect,
    RoundedRect,
    Circle,
    Ellipse,
    Triangle,
    Polygon,
    Star,
    Spikes,
    Ring,
    Capsule,
    Diamond,
    Heart,
    Custom,
};

/// Everything that decides a shape's triangles. `size` is the full width and height.
struct ShapeKey {
    Shape shape = Shape::Rect;
    Vec2 size{1, 1};
    float cornerRadius = 0;
    float innerRatio = 0;
    float thickness = 0;
    int sides = 0;
    int points = 0;
    int spikes = 0;
    /// Segments of a full circle for the curved parts.
    int segments = 32;
    /// Content hash of the custom points (Custom only).
    uint64_t customHash = 0;
    bool operator==(const ShapeKey&) const = default;
};

/// A shape's filled triangles and its outline loops (counter-clockwise).
struct ShapeMesh {
    std::vector<Vec2> vertices;
    std::vector<int> indices;
    std::vector<std::vector<Vec2>> outlines;

    /// Tessellates `key`; `custom` gives the polygon of a Custom shape.
    static ShapeMesh build(const ShapeKey& key, const std::vector<Vec2>* custom = nullptr);
    /// Segments that keep a circle of this on-screen radius round (a multiple of 4).
    static int segmentsFor(float pixelRadius);
    /// True when the shape's triangles scale linearly with its size, so one unit-size mesh
    /// serves every size.
    static bool scalesWithSize(Shape s);
    /// Hash of a custom polygon for the key.
    static uint64_t hashPoints(const std::vector<Vec2>& pts);
    /// Triangles of a simple polygon (either winding) by ear clipping, appended to `out`
    /// with indices offset by `base`.
    static void triangulate(const std::vector<Vec2>& poly, int base, std::vector<int>& out);
};

}  // namespace engine
