#pragma once
// Base data of everything the UI draws: colour and whether it takes pointer hits.

#include "platform/base/math.h"
#include "platform/scene/component.h"

namespace engine {

/// Common data of UI images and texts. Alpha above 1 is kept as given (drawers clamp).
class Graphic : public Component {
  public:
    Color color = Color::white();
    /// Takes pointer hits (blocks what lies beneath and passes presses to its buttons).
    bool raycastTarget = true;

    Color getColor() const { return color; }
    void setColor(Color c) { color = c; }
    /// Keeps red, green and blue.
    void setAlpha(float a) { color.a = a; }
};

}  // namespace engine
