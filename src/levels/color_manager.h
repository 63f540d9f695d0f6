#pragma once
// Area colour themes: picks the theme of the saved level and writes area gradients.

#include <vector>

#include "levels/color_template.h"
#include "platform/scene/component.h"

namespace engine {
class Material;
}  // namespace engine

namespace tumbrix {

/// Hands the level generator the colours of the current theme.
class ColorManager : public engine::Component {
  public:
    /// The themes, cycled by saved level (the scene fills them from content::colorThemes()).
    std::vector<ColorTemplate> templates;
    /// Colours come from the theme of the saved level.
    bool changingColors = true;

    /// Start colour of the current theme.
    engine::Color getStart();
    /// First custom colour of the current theme.
    engine::Color getColor1();
    /// Second custom colour of the current theme.
    engine::Color getColor2();
    /// Third custom colour of the current theme.
    engine::Color getColor3();
    /// Fourth custom colour of the current theme.
    engine::Color getColor4();
    /// The theme of the saved level.
    ColorTemplate getLevelColor();
    /// Writes one area's bottom-to-top gradient.
    void setGradient(engine::Material& material, engine::Color color1, engine::Color color2);
};

}  // namespace tumbrix
