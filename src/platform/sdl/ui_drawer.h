#pragma once
// Draws every canvas's widgets over the world.

#include <cstdint>
#include <string>
#include <unordered_map>
#include <unordered_set>
#include <vector>

#include "platform/math.h"
#include "platform/sdl/geometry_batch.h"

namespace engine {

class Scene;
class Letterbox;
class TextPainter;
class ShapeMeshCache;
class GameObject;
class Image;
class Text;
class InputField;

/// Walks the canvases bottom to top (the UI's own draw order) and draws their images and
/// texts from the widget data: button tints and pressed scales, image shapes, gradients and
/// fills (horizontal, vertical, radial), rich-text runs with wrapping and alignment, the
/// caret of the focused input field, and clipping by RectMask (scroll viewports).
class UiDrawer {
  public:
    UiDrawer(GeometryBatch& batch, TextPainter& painter, ShapeMeshCache& meshes)
        : batch_(batch), painter_(painter), meshes_(meshes) {}
    void draw(Scene& scene, const Letterbox& box, const PixelRect& view);
    /// Text layouts kept between frames.
    size_t cachedLayouts() const { return layouts_.size(); }

  private:
    // Reference pixels → reference pixels, for pressed-button scaling: p·s + o.
    struct Zoom {
        float s = 1;
        Vec2 o{};
        Vec2 apply(Vec2 p) const { return p * s + o; }
    };
    struct Piece {
        std::string text;
        int run;
        float px;
        bool bold;
        float x;  // from the line's left edge, pixels
        float width;
        float height;
    };
    struct Line {
        std::vector<Piece> pieces;
        float width = 0;
        float height = 0;
    };
    struct Layout {
        std::string signature;
        std::vector<Line> lines;
        float height = 0;
        uint64_t usedFrame = 0;
    };

    void node(GameObject& g, PixelRect clip, Zoom zoom);
    void image(const Image& img, Rect r, Color tint, float k);
    void text(const Text& t, Rect r, Color tint, float k, const InputField* caretOf);
    void radial(const Image& img, Rect px, Color bottom, Color top, float k);
    const Layout& layout(const Text& t, float w, float h, float k);
    void build(Layout& out, const Text& t, float wrapWidth, float scale);
    /// Reference rect (after zoom) → output pixels, top-left origin.
    Rect toPixels(Rect r, const Zoom& z) const;

    GeometryBatch& batch_;
    TextPainter& painter_;
    ShapeMeshCache& meshes_;
    const Letterbox* box_ = nullptr;
    double time_ = 0;
    uint64_t frame_ = 0;
    std::unordered_set<const GameObject*> viewports_;
    std::unordered_map<const GameObject*, const InputField*> caretLabels_;
    std::unordered_map<const Text*, Layout> layouts_;
    std::vector<Vec2> scratch_;
};

}  // namespace engine
