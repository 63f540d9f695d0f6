#pragma once
// The hand-made levels, read from the data file "levels.json".

#include "content/enemy_table.h"
#include "levels/level_catalogue.h"

namespace tumbrix::content {

class DataEntry;

/// Reads "levels.json" (its top level `file`); pool and boss indices must name kinds of
/// `enemies`.
LevelCatalogue readLevelCatalogue(const DataEntry& file, const EnemyTable& enemies);

}  // namespace tumbrix::content
