#pragma once
// The area colour themes, one per saved level in turn, read from the data file "themes.json".

#include <vector>

#include "levels/color_template.h"

namespace tumbrix::content {

class DataEntry;

/// Every theme in the order the saved levels cycle through them (the scene hands them to the
/// ColorManager's `templates`).
std::vector<ColorTemplate> readColorThemes(const DataEntry& file);

}  // namespace tumbrix::content
