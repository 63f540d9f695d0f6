#pragma once
// A fading ribbon behind a moving object.

#include <deque>

#include "platform/render/render_component.h"

namespace engine {

/// Records its object's world position every frame while active and draws a ribbon through
/// the points, `startWidth`/`startColor` at the object and `endWidth`/`endColor` at the tail.
/// Points older than `time` seconds of game time are dropped.
class TrailRenderer : public RenderComponent {
  public:
    /// One recorded position and the game time it was taken at.
    struct Point {
        Vec2 position;
        double time;
    };

    /// Seconds a point stays on the trail.
    float time = 0.4f;
    float startWidth = 0.3f;
    float endWidth = 0.0f;
    Color startColor = Color::white();
    Color endColor = Color::white().withAlpha(0);
    /// A new point is added only after moving this far; nearer moves drag the head point.
    float minVertexDistance = 0.05f;
    /// When false the trail records nothing but lets its points age out.
    bool emitting = true;

    RenderKind renderKind() const override { return RenderKind::Trail; }
    /// Forgets every point (after a teleport).
    void clear() { points_.clear(); }
    /// Oldest first; the last one is the head at the object.
    const std::deque<Point>& points() const { return points_; }
    /// Width and colour at `age` seconds (0 at the head).
    float widthAt(double age) const;
    Color colorAt(double age) const;

    void lateUpdate() override;

  private:
    std::deque<Point> points_;
};

}  // namespace engine
