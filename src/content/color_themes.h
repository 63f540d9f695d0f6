#pragma once
// The area colour themes, one per saved level in turn.

#include <vector>

#include "levels/color_template.h"

namespace tumbrix::content {

/// Every theme in the order the saved levels cycle through them (the scene hands them to the
/// ColorManager's `templates`).
std::vector<ColorTemplate> colorThemes();

}  // namespace tumbrix::content
