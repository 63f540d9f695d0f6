#pragma once
// Lines of text drawn from cached textures at any pixel size.

#include <string_view>

#include "platform/base/math.h"

namespace engine {

class GeometryBatch;
class TextTextureCache;
class TtfTextRenderer;

/// Draws single lines: the size is snapped to a ladder of raster sizes (exact up to 28 px,
/// then 6% steps) and the texture is scaled the rest of the way, so a size tween rasterises
/// a few sizes instead of one per frame.
class TextPainter {
  public:
    TextPainter(TtfTextRenderer& text, TextTextureCache& cache, GeometryBatch& batch)
        : text_(text), cache_(cache), batch_(batch) {}

    /// Raster size for a wanted pixel size (0: too small to draw).
    static int rasterSize(float px);
    /// Width of a line drawn at `px` pixels.
    float width(std::string_view line, float px, bool bold);
    /// Height of a line at `px` pixels.
    float lineHeight(float px);
    /// Draws one line with its top-left corner at (x, top); an outline of `outlinePx`
    /// pixels (0: none) is drawn beneath. Returns the width drawn.
    float draw(std::string_view line, float px, bool bold, float x, float top, Color color,
               float outlinePx = 0, Color outlineColor = Color::black());

  private:
    TtfTextRenderer& text_;
    TextTextureCache& cache_;
    GeometryBatch& batch_;
};

}  // namespace engine
