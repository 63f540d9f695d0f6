#pragma once
// Text measured and rasterised with SDL_ttf.

#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "platform/render/text_renderer.h"

struct SDL_Surface;

namespace engine {

/// One font file (the CJK font by default) at any pixel size, plain or bold, with or without
/// an outline. Glyphs the font lacks are dropped from what is measured and drawn.
class TtfTextRenderer : public TextRenderer {
  public:
    /// Font used when no path is given and TUMBRIX_FONT is not set.
    static constexpr const char* kDefaultFont = "/usr/share/fonts/truetype/wqy/wqy-microhei.ttc";

    struct Options {
        /// Font file; empty: $TUMBRIX_FONT, else kDefaultFont.
        std::string fontPath;
        /// Where to look for another font when that one cannot be opened.
        std::vector<std::string> searchRoots{"/usr/share/fonts"};
    };

    TtfTextRenderer();
    explicit TtfTextRenderer(Options options);
    ~TtfTextRenderer() override;
    TtfTextRenderer(const TtfTextRenderer&) = delete;
    TtfTextRenderer& operator=(const TtfTextRenderer&) = delete;

    /// A font is loaded (the asked one or a fallback).
    bool ok() const;
    /// The file in use (empty when none could be opened).
    const std::string& fontPath() const;

    Vec2 measure(std::string_view text, float size, bool bold = false) override;
    float lineHeight(float size) override;
    /// Width of one line in pixels at a whole pixel size.
    int lineWidth(std::string_view line, int pixelSize, bool bold);

    /// The text without the code points the font has no glyph for (and without control
    /// characters other than newlines).
    std::string printable(std::string_view text);
    /// White glyphs of one line on a transparent ARGB surface, or null when nothing is
    /// drawable. `outline` > 0 gives the glyphs' outline grown by that many pixels. The
    /// caller frees the surface.
    SDL_Surface* rasterize(std::string_view line, int pixelSize, bool bold, int outline = 0);
    /// Surfaces made so far.
    size_t rasterizations() const;

  private:
    struct Impl;
    std::unique_ptr<Impl> impl_;
};

}  // namespace engine
