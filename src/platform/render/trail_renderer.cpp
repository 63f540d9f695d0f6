/*
 * Maintains a time-ordered queue of positions, trimmed at the front and extended at the back once
 * per late update.
 */
#include "platform/render/trail_renderer.h"

#include "platform/routine/time.h"
#include "platform/scene/game_object.h"

namespace engine {

float TrailRenderer::widthAt(double age) const {
    // Age 0.1 of 0.4 seconds gives 0.25, a quarter of the way to the end width. A zero lifetime
    // gives the end value.
    return lerp(startWidth, endWidth, time > 0 ? float(age / time) : 1.0f);
}

Color TrailRenderer::colorAt(double age) const {
    return lerp(startColor, endColor, time > 0 ? float(age / time) : 1.0f);
}

void TrailRenderer::lateUpdate() {
    double now = Component::time().time();
    while (!points_.empty() && now - points_.front().time > time) points_.pop_front();
    if (!emitting) return;
    Vec2 p = gameObject().position().xy();
    size_t n = points_.size();
    // The head follows the object; a point stays behind once the head moved far enough.
    if (n >= 2 && Vec2::distance(points_[n - 2].position, p) < minVertexDistance) {
        points_.back() = {p, now};
        return;
    }
    // Refreshing the time keeps the head of a resting object from expiring.
    if (n >= 1 && points_.back().position == p) {
        points_.back().time = now;
        return;
    }
    points_.push_back({p, now});
}

}  // namespace engine
