#pragma once
// Measuring text for layout: the SDL backend measures with the real font, headless runs
// estimate.

#include <string>
#include <string_view>
#include <vector>

#include "platform/base/math.h"

namespace engine {

/// Measures text set at a pixel size (the line height of one line is about `size`).
class TextRenderer {
  public:
    virtual ~TextRenderer() = default;
    /// Width and height in the same pixels as `size`; lines split at '\n'.
    virtual Vec2 measure(std::string_view text, float size, bool bold = false) = 0;
    /// Height of one line at `size`.
    virtual float lineHeight(float size) = 0;

    /// Code points of UTF-8 text; a malformed byte becomes U+FFFD.
    static std::vector<char32_t> decodeUtf8(std::string_view text);
    /// UTF-8 bytes of one code point appended to `out`.
    static void appendUtf8(std::string& out, char32_t cp);
};

}  // namespace engine
