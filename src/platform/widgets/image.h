#pragma once
// A UI image: a procedural shape or a named sprite, a colour, an optional fill.

#include <string>

#include "platform/render/shape_mesh.h"
#include "platform/widgets/graphic.h"

namespace engine {

/// How a filled image is cut by fillAmount.
enum class FillMethod {
    None,        ///< Drawn whole; fillAmount is ignored.
    Horizontal,  ///< fillOrigin 0: from the left, 1: from the right.
    Vertical,    ///< fillOrigin 0: from the bottom, 1: from the top.
    Radial360,   ///< fillOrigin 0 bottom, 1 right, 2 top, 3 left; fillClockwise.
};

/// Image data read by the drawer. The rect comes from the object's RectTransform.
class Image : public Graphic {
  public:
    /// Procedural shape drawn over the rect (Custom has no points here and draws a Rect).
    Shape shape = Shape::Rect;
    /// Sides of a Polygon (at least 3).
    int sides = 6;
    /// Named sprite drawn instead of the shape when not empty.
    std::string sprite;
    /// Corner radius of a RoundedRect, in reference pixels (0: a fifth of the shorter side).
    float cornerRadius = 0;
    /// Line width of a Ring, or of the outline that any other shape becomes (0: filled; a
    /// Ring without a width is a filled Ellipse).
    float thickness = 0;
    FillMethod fillMethod = FillMethod::None;
    int fillOrigin = 0;
    bool fillClockwise = true;
    bool preserveAspect = false;
    /// Two-colour vertical gradient, tinted by `color`, when useGradient is set.
    bool useGradient = false;
    Color gradientTop = Color::white();
    Color gradientBottom = Color::white();

    float fillAmount() const { return fillAmount_; }
    /// Clamped to 0..1 (not-a-number becomes 0).
    void setFillAmount(float f);
    /// Sets shape and gradient together.
    void setGradient(Color top, Color bottom) {
        useGradient = true;
        gradientTop = top;
        gradientBottom = bottom;
    }

  private:
    float fillAmount_ = 1;
};

}  // namespace engine
