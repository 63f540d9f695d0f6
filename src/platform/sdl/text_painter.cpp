/*
 * Maps a wanted pixel size to a nearby raster size, measures or fetches the line at that size and
 * scales the result by px / raster size, in measuring and drawing alike, so that layout and
 * picture agree.
 */
#include "platform/sdl/text_painter.h"

#include <cmath>

#include "platform/sdl/geometry_batch.h"
#include "platform/sdl/text_texture_cache.h"
#include "platform/sdl/ttf_text_renderer.h"

namespace engine {

int TextPainter::rasterSize(float px) {
    // Written as a negation so that NaN gives 0 as well.
    if (!(px >= 2)) return 0;
    if (px <= 28) return int(std::lround(px));
    // Picks the nearest 6% step above 28: for 41 the quotient is about 6.5, so k is 7 and the
    // result 42, the same size that 42 itself gives.
    float k = std::round(std::log(px / 28.0f) / std::log(1.06f));
    return std::min(512, int(std::lround(28.0f * std::pow(1.06f, k))));
}

float TextPainter::width(std::string_view line, float px, bool bold) {
    int q = rasterSize(px);
    if (q == 0) return 0;
    return float(text_.lineWidth(line, q, bold)) * px / float(q);
}

float TextPainter::lineHeight(float px) {
    int q = rasterSize(px);
    if (q == 0) return px * 1.2f;
    return text_.lineHeight(float(q)) * px / float(q);
}

float TextPainter::draw(std::string_view line, float px, bool bold, float x, float top, Color color,
                        float outlinePx, Color outlineColor) {
    int q = rasterSize(px);
    if (q == 0 || line.empty()) return 0;
    float f = px / float(q);
    size_t made = cache_.rasterizations();
    const TextTextureCache::Entry* e = cache_.get(line, q, bold, 0);
    if (!e) return 0;
    if (cache_.rasterizations() != made) batch_.markFresh(e->texture);
    if (outlinePx > 0 && outlineColor.a > 0) {
        // The texture is scaled by f afterwards, so the outline is converted to raster pixels
        // first, with 1 as the least.
        int o = std::max(1, int(std::lround(outlinePx / f)));
        made = cache_.rasterizations();
        const TextTextureCache::Entry* oe = cache_.get(line, q, bold, o);
        if (oe && cache_.rasterizations() != made) batch_.markFresh(oe->texture);
        if (oe)
            batch_.texture(oe->texture, x - float(o) * f, top - float(o) * f, float(oe->width) * f,
                           float(oe->height) * f, outlineColor);
    }
    if (color.a > 0)
        batch_.texture(e->texture, x, top, float(e->width) * f, float(e->height) * f, color);
    return float(e->width) * f;
}

}  // namespace engine
