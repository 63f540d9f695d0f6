#pragma once
// Where a UI rect lies on the screen once its object (and the objects above it) are turned.

#include <array>

#include "platform/base/math.h"

namespace engine {

/// A rect in reference pixels as it would lie unturned, and the turn about its pivot. The
/// drawer draws the unturned rect through the turn; hit tests undo the turn on the pointer.
/// A quad with no turn answers everything straight from the rect.
class RectQuad {
  public:
    RectQuad() = default;
    /// `rect` unturned, turned `degrees` counter-clockwise about the screen point `pivot`.
    RectQuad(Rect rect, Vec2 pivot, float degrees) : rect_(rect), pivot_(pivot), degrees_(degrees) {
        if (degrees != 0) setTurn();
    }

    /// The rect before the turn.
    const Rect& rect() const { return rect_; }
    /// The screen point the rect turns about (its RectTransform pivot).
    Vec2 pivot() const { return pivot_; }
    /// Degrees counter-clockwise, summed over the object and its parents.
    float rotation() const { return degrees_; }
    bool turned() const { return degrees_ != 0; }
    /// Cosine and sine of the turn (exact at quarter turns).
    float cos() const { return cos_; }
    float sin() const { return sin_; }
    /// Size of the rect (before the turn).
    Vec2 size() const { return {rect_.w, rect_.h}; }

    /// Point of the unturned rect's frame → screen.
    Vec2 turn(Vec2 p) const;
    /// Screen point → the unturned rect's frame.
    Vec2 unturn(Vec2 p) const;
    /// The screen point is inside or on the edge of the turned rect.
    bool contains(Vec2 p) const { return rect_.contains(turned() ? unturn(p) : p); }
    /// Corners on the screen: bottom-left, bottom-right, top-right, top-left of the rect.
    std::array<Vec2, 4> corners() const;
    /// Centre on the screen.
    Vec2 center() const { return turn(rect_.center()); }
    /// Smallest axis-aligned rect around the turned one (the rect itself with no turn).
    Rect bounds() const { return turned() ? turnedBounds() : rect_; }

  private:
    void setTurn();
    Rect turnedBounds() const;

    Rect rect_{};
    Vec2 pivot_{};
    float degrees_ = 0;
    float cos_ = 1;
    float sin_ = 0;
};

}  // namespace engine
