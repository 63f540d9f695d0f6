#pragma once
// Small helpers that put together flat-shape objects in the world.

#include <string>

#include "platform/base/math.h"
#include "platform/render/shape_mesh.h"
#include "platform/scene/obj_ref.h"

namespace engine {
class Scene;
class SpriteRenderer;
class WorldText;
}  // namespace engine

namespace tumbrix::content {

/// Builds world objects out of procedural shapes (units are world units).
class WorldBuilder {
  public:
    using ObjRef = engine::ObjRef;
    using Vec2 = engine::Vec2;
    using Vec3 = engine::Vec3;
    using Color = engine::Color;
    using Shape = engine::Shape;

    explicit WorldBuilder(engine::Scene& scene) : scene_(scene) {}
    engine::Scene& scene() const { return scene_; }

    /// A bare object at a local position under `parent` (a root when none).
    ObjRef object(const std::string& name, ObjRef parent, Vec3 localPos);
    /// Adds a flat shape with a thin dark outline.
    engine::SpriteRenderer* sprite(ObjRef obj, Shape shape, Vec2 size, Color color, int order = 0);
    /// Adds a shape filled with a vertical gradient from `bottom` to `top`.
    engine::SpriteRenderer* gradientSprite(ObjRef obj, Shape shape, Vec2 size, Color bottom,
                                           Color top, int order = 0);
    /// A child object carrying one shape.
    ObjRef piece(const std::string& name, ObjRef parent, Vec3 localPos, Shape shape, Vec2 size,
                 Color color, int order = 0);
    /// Adds a line of text.
    engine::WorldText* text(ObjRef obj, const std::string& content, float size, Color color);

  private:
    engine::Scene& scene_;
};

}  // namespace tumbrix::content
