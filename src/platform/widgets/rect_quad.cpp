/*
 * Turns a rect about its pivot and maps points into and out of the turned frame. setTurn caches
 * the cosine and sine that the other methods use, so it must run again whenever the angle changes.
 */
#include "platform/widgets/rect_quad.h"

#include <cmath>

namespace engine {

void RectQuad::setTurn() {
    float degrees = degrees_;
    // Quarter turns exactly, so a 90° panel's edges land on whole pixels.
    float quarters = degrees / 90;
    float whole = std::round(quarters);
    if (std::fabs(quarters - whole) < 1e-6f) {
        static const float cs[4] = {1, 0, -1, 0}, sn[4] = {0, 1, 0, -1};
        // % keeps the sign, so 4 is added to land in 0..3: -90° gives -1, then 3, hence cosine 0
        // and sine -1.
        int q = ((int(whole) % 4) + 4) % 4;
        cos_ = cs[q];
        sin_ = sn[q];
        return;
    }
    cos_ = std::cos(degrees * kDeg2Rad);
    sin_ = std::sin(degrees * kDeg2Rad);
}

Vec2 RectQuad::turn(Vec2 p) const {
    Vec2 d = p - pivot_;
    return pivot_ + Vec2{d.x * cos_ - d.y * sin_, d.x * sin_ + d.y * cos_};
}

Vec2 RectQuad::unturn(Vec2 p) const {
    Vec2 d = p - pivot_;
    // The sine terms swap signs compared with turn, which makes this its inverse.
    return pivot_ + Vec2{d.x * cos_ + d.y * sin_, -d.x * sin_ + d.y * cos_};
}

std::array<Vec2, 4> RectQuad::corners() const {
    const Rect& r = rect_;
    return {turn({r.x, r.y}), turn({r.x + r.w, r.y}), turn({r.x + r.w, r.y + r.h}),
            turn({r.x, r.y + r.h})};
}

Rect RectQuad::turnedBounds() const {
    std::array<Vec2, 4> c = corners();
    Vec2 lo = c[0], hi = c[0];
    for (const Vec2& p : c) {
        lo = {std::min(lo.x, p.x), std::min(lo.y, p.y)};
        hi = {std::max(hi.x, p.x), std::max(hi.y, p.y)};
    }
    return {lo.x, lo.y, hi.x - lo.x, hi.y - lo.y};
}

}  // namespace engine
