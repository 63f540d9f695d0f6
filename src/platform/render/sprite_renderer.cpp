/*
 * Turns a sprite's shape settings into a mesh cache key and its material and colour into the two
 * fill colours. Sprites whose keys match can share one mesh, so whatever alters the geometry has
 * to reach the key.
 */
#include "platform/render/sprite_renderer.h"

namespace engine {

namespace {
Color tint(Color a, Color b) {
    return {a.r * b.r, a.g * b.g, a.b * b.b, a.a * b.a};
}
}  // namespace

ShapeKey SpriteRenderer::shapeKey(int segments) const {
    ShapeKey k;
    k.shape = shape;
    k.segments = segments;
    // Only the parameters the shape reads go in, so unrelated fields don't split the cache.
    switch (shape) {
        case Shape::RoundedRect:
            k.cornerRadius = cornerRadius;
            break;
        case Shape::Polygon:
            k.sides = sides;
            break;
        case Shape::Star:
            k.points = points;
            k.innerRatio = innerRatio;
            break;
        case Shape::Spikes:
            k.spikes = spikes;
            break;
        case Shape::Ring:
            k.thickness = thickness;
            break;
        case Shape::Custom:
            k.customHash = ShapeMesh::hashPoints(customPoints);
            break;
        default:
            break;
    }
    // Custom points are already in world units, so a fixed size keeps `size` from splitting the
    // cache. Shapes that scale with size keep the key's default. For the rest the sign is dropped,
    // so sizes (2, 1) and (-2, 1) give the same key.
    if (shape == Shape::Custom)
        k.size = {1, 1};
    else if (!ShapeMesh::scalesWithSize(shape))
        k.size = {std::fabs(size.x), std::fabs(size.y)};
    return k;
}

Color SpriteRenderer::bottomColor() const {
    return hasGradient() ? tint(material.getColor("_Color"), color) : color;
}

Color SpriteRenderer::topColor() const {
    if (!hasGradient()) return color;
    // Without a second colour both ends match and the fill is flat, still tinted by `color`.
    const char* top = material.hasProperty("_Color2") ? "_Color2" : "_Color";
    return tint(material.getColor(top), color);
}

void SpriteRenderer::copyShapeFrom(const SpriteRenderer& from) {
    shape = from.shape;
    flipX = from.flipX;
    flipY = from.flipY;
    cornerRadius = from.cornerRadius;
    sides = from.sides;
    points = from.points;
    innerRatio = from.innerRatio;
    spikes = from.spikes;
    thickness = from.thickness;
    customPoints = from.customPoints;
}

}  // namespace engine
