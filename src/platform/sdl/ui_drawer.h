#pragma once
// Draws every canvas's widgets over the world.

#include <vector>

#include "platform/math.h"
#include "platform/sdl/geometry_batch.h"

namespace engine {

class Scene;
class Letterbox;
class TextPainter;
class ShapeMeshCache;
class GameObject;

/// Walks the canvases bottom to top and draws their images and texts from the widget data
/// (button tints and scales, slider fills, input carets, clipping by masks).
class UiDrawer {
  public:
    UiDrawer(GeometryBatch& batch, TextPainter& painter, ShapeMeshCache& meshes)
        : batch_(batch), painter_(painter), meshes_(meshes) {}
    void draw(Scene& scene, const Letterbox& box, const PixelRect& view);

  private:
    GeometryBatch& batch_;
    TextPainter& painter_;
    ShapeMeshCache& meshes_;
};

}  // namespace engine
