#pragma once
// Draws every canvas's widgets over the world.

#include <cstdint>
#include <string>
#include <unordered_map>
#include <unordered_set>
#include <vector>

#include "platform/base/math.h"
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
///
/// Turned objects (and everything under them) are drawn turned about their pivots: shapes,
/// outlines, gradients and fills through the turn, texts as one texture per label drawn on a
/// turned quad (rasterised again only when the label's look changes). Clips stay axis aligned.
class UiDrawer {
  public:
    UiDrawer(GeometryBatch& batch, TextPainter& painter, ShapeMeshCache& meshes)
        : batch_(batch), painter_(painter), meshes_(meshes) {}
    ~UiDrawer();
    UiDrawer(const UiDrawer&) = delete;
    UiDrawer& operator=(const UiDrawer&) = delete;
    void draw(Scene& scene, const Letterbox& box, const PixelRect& view);
    /// Text layouts kept between frames.
    size_t cachedLayouts() const { return layouts_.size(); }
    /// Textures of turned labels kept between frames.
    size_t cachedTurnedTexts() const { return baked_.size(); }
    /// Turned labels rasterised into textures so far.
    size_t turnedTextBakes() const { return bakes_; }

  private:
    // Reference pixels → reference pixels, for pressed-button scaling: p·s + o.
    struct Zoom {
        float s = 1;
        Vec2 o{};
        Vec2 apply(Vec2 p) const { return p * s + o; }
    };
    // The current object's turn in output pixels (y down) about its pivot.
    struct Turn {
        bool on = false;
        Vec2 c{};
        float cs = 1, sn = 0;
        Vec2 apply(Vec2 p) const {
            if (!on) return p;
            Vec2 d = p - c;
            return c + Vec2{cs * d.x + sn * d.y, -sn * d.x + cs * d.y};
        }
    };
    // Colour of a vertical gradient at an output-pixel height (y down).
    struct Shade {
        Color bottom, top;
        float minY = 0, maxY = 0;
        Color at(float y) const;
    };
    // A turned label's texture: the text drawn unturned with its top-left at `origin` from
    // the rect's top-left corner.
    struct Baked {
        std::string key;
        SDL_Texture* texture = nullptr;
        // Colours still multiplied by alpha (drawn with a blend that expects that).
        bool premultiplied = false;
        int w = 0, h = 0;
        Vec2 origin{};
        uint64_t usedFrame = 0;
    };
    // Where laid-out lines land in output pixels: the caret's place after the last line and
    // the box the pieces cover.
    struct Placed {
        float caretX = 0, caretTop = 0, caretHeight = 0;
        float left = 0, top = 0, right = 0, bottom = 0;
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
    /// Places the laid-out lines unturned in `px` and draws them when `paint`.
    Placed lines(const Text& t, const Layout& l, Rect px, Color tint, float k, bool paint);
    /// Draws the lines through the turn from a cached texture; false when none can be made.
    bool turnedText(const Text& t, const Layout& l, Rect px, Color tint, float k);
    /// Draws the lines into a new texture of w × h with `px` placed in it.
    void bake(Baked& out, const Text& t, const Layout& l, Rect px, Color tint, float k);
    /// Mesh through m and then the turn, cut to `cut` (unturned output pixels) when given.
    void turnedMesh(const ShapeMesh& mesh, const Affine& m, Color bottom, Color top,
                    const Rect* cut);
    /// A band outside the loop (unturned output pixels), through the turn and cut.
    void turnedStroke(const std::vector<Vec2>& loop, float width, Color color, const Rect* cut);
    /// One triangle in unturned output pixels, cut and turned.
    void turnedTriangle(Vec2 a, Vec2 b, Vec2 c, const Shade& shade, const Rect* cut);
    /// Axis-aligned pixel rect around `px` after the turn.
    Rect turnedBounds(Rect px) const;
    void dropBaked(Baked& b);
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
    std::unordered_map<const Text*, Baked> baked_;
    size_t bakes_ = 0;
    Turn turn_;
    PixelRect clip_;
    std::vector<Vec2> scratch_;
    std::vector<Vec2> band_;
    std::vector<uint32_t> pixels_;
};

}  // namespace engine
