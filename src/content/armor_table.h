#pragma once
// The armor plates worn over the ball, read from the data file "armor.json": one plate per
// character level from 2 up, tinted and thickened from the first to the last.

#include "platform/base/math.h"

namespace tumbrix::content {

class DataEntry;

struct ArmorTable {
    /// Plates for character levels 2 to lastLevel.
    int lastLevel = 14;
    /// Tint of the level-2 plate and of the last one; the others lie between.
    engine::Color firstTint;
    engine::Color lastTint;
    /// Ring thickness in world units: base + perLevel × character level.
    float thickness = 0;
    float thicknessPerLevel = 0;
};

/// Reads "armor.json" (its top level `file`).
ArmorTable readArmorTable(const DataEntry& file);

}  // namespace tumbrix::content
