/*
 * Scales the reference screen to the largest size that fits the window, centres it, and converts
 * points between the two, flipping y on the way.
 */
#include "platform/sdl/letterbox.h"

#include <algorithm>
#include <cmath>

namespace engine {

Letterbox Letterbox::fit(int outW, int outH, int refW, int refH) {
    Letterbox l;
    l.refW = std::max(1, refW);
    l.refH = std::max(1, refH);
    outW = std::max(1, outW);
    outH = std::max(1, outH);
    // The tighter side decides: 1080 × 1920 in a 1080 × 960 window gives min(1, 0.5) = 0.5, so a
    // 540 × 960 picture at x = 270.
    l.scale = std::min(float(outW) / float(l.refW), float(outH) / float(l.refH));
    // Whole pixels, so the bars and the picture never share a seam.
    l.w = std::clamp(int(std::lround(float(l.refW) * l.scale)), 1, outW);
    l.h = std::clamp(int(std::lround(float(l.refH) * l.scale)), 1, outH);
    l.x = (outW - l.w) / 2;
    l.y = (outH - l.h) / 2;
    return l;
}

Vec2 Letterbox::toReference(Vec2 p) const {
    float rx = (p.x - float(x)) / scale;
    float ry = float(refH) - (p.y - float(y)) / scale;
    return {std::clamp(rx, 0.0f, float(refW)), std::clamp(ry, 0.0f, float(refH))};
}

Vec2 Letterbox::toWindow(Vec2 r) const {
    return {float(x) + r.x * scale, float(y) + (float(refH) - r.y) * scale};
}

}  // namespace engine
