#pragma once
// Text measured without a font: headless runs and tests lay out with it.

#include "platform/render/text_renderer.h"

namespace engine {

/// Estimates widths from character classes (wide CJK, narrow Latin) of a typical sans font.
class EstimatedTextRenderer : public TextRenderer {
  public:
    Vec2 measure(std::string_view text, float size, bool bold = false) override;
    float lineHeight(float size) override { return size * 1.2f; }
    /// Advance of one code point at `size`.
    static float advance(char32_t cp, float size);
};

}  // namespace engine
