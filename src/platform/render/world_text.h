#pragma once
// Text placed in the world (floating scores, labels on objects).

#include <string>

#include "platform/render/render_component.h"

namespace engine {

/// A line (or lines) of text at its object's position. `size` is the line height in world
/// units before the object's scale; the object's x is the left edge, centre or right edge of
/// the text as aligned, its y the text's vertical centre.
class WorldText : public RenderComponent {
  public:
    enum class Align { Left, Center, Right };

    std::string text;
    float size = 0.6f;
    Color color = Color::white();
    Align alignment = Align::Center;
    bool bold = false;
    /// Outline around the glyphs; none when the width is 0 (world units).
    Color outlineColor = Color::black();
    float outlineWidth = 0;

    RenderKind renderKind() const override { return RenderKind::Text; }
};

}  // namespace engine
