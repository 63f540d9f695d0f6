/*
 * Estimates text size by giving each code point a fixed fraction of the font size according to its
 * class, then taking the widest line and the number of lines.
 */
#include "platform/render/estimated_text_renderer.h"

#include <algorithm>

namespace engine {

float EstimatedTextRenderer::advance(char32_t cp, float size) {
    if (cp == ' ') return size * 0.3f;
    if (cp >= 0x2E80) return size;  // CJK, full-width forms
    if (cp == 'i' || cp == 'l' || cp == 'j' || cp == '!' || cp == '.' || cp == ',' || cp == ':' ||
        cp == ';' || cp == '\'' || cp == '|')
        return size * 0.3f;
    if (cp == 'm' || cp == 'w' || cp == 'M' || cp == 'W') return size * 0.85f;
    if (cp >= 'A' && cp <= 'Z') return size * 0.66f;
    return size * 0.56f;
}

Vec2 EstimatedTextRenderer::measure(std::string_view text, float size, bool bold) {
    float width = 0, line = 0;
    int lines = 1;
    for (char32_t cp : decodeUtf8(text)) {
        if (cp == '\n') {
            width = std::max(width, line);
            line = 0;
            ++lines;
            continue;
        }
        line += advance(cp, size) * (bold ? 1.05f : 1.0f);
    }
    // The last line has no newline to close it, so it is compared here. Empty text gives width 0
    // and one line of height; a trailing newline adds a line.
    width = std::max(width, line);
    return {width, lineHeight(size) * float(lines)};
}

}  // namespace engine
