#pragma once
// The buildings knocked down at the end of some levels, read from the data file
// "buildings.json": which kind is drawn in which colouring, and from which saved level.

#include <string>
#include <vector>

#include "platform/base/math.h"

namespace tumbrix::content {

class DataEntry;

/// The kinds building_templates.cpp knows how to draw.
enum class BuildingKind { Castle, Skyscraper, Pagoda, House, Lighthouse, Windmill, Palace };

/// The colours a building is drawn in.
struct BuildingColours {
    engine::Color wallBottom;
    engine::Color wallTop;
    engine::Color roof;
    engine::Color trim;
    engine::Color window;
};

struct BuildingRow {
    /// Template name.
    std::string name;
    BuildingKind kind = BuildingKind::Castle;
    BuildingColours colours;
    /// The saved level whose end it stands at.
    int appearLevel = 0;
};

struct BuildingTable {
    /// Hits that knock a building down.
    int health = 4;
    std::vector<BuildingRow> buildings;
};

/// Reads "buildings.json" (its top level `file`).
BuildingTable readBuildingTable(const DataEntry& file);

}  // namespace tumbrix::content
