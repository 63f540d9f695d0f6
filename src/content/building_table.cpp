/*
 * Turns "buildings.json" into a BuildingTable and throws on input that doesn't fit. The colourings
 * are read first into a map, since each building looks its own up there by name and takes a copy.
 * Entries are closed with finish after their last field is read, because finish rejects fields not
 * yet read.
 */
#include "content/building_table.h"

#include <map>

#include "content/data_entry.h"

namespace tumbrix::content {

namespace {

BuildingColours readColours(DataEntry& e) {
    BuildingColours k{e.colour("wallBottom"), e.colour("wallTop"), e.colour("roof"),
                      e.colour("trim"), e.colour("window")};
    e.finish();
    return k;
}

}  // namespace

BuildingTable readBuildingTable(const DataEntry& file) {
    BuildingTable t;
    t.health = file.whole("health", 1, 1000);
    // Colourings by name, so a building names the one it wears.
    std::map<std::string, BuildingColours> colourings;
    file.listSize("colourings", 1, 100);
    for (DataEntry& e : file.list("colourings", "colouring", 1)) {
        std::string name = e.text("name");
        e.rename(e.label() + " \"" + name + "\"");
        colourings[name] = readColours(e);
    }
    file.listSize("buildings", 0, 1000);
    int lastLevel = 0;
    for (DataEntry& e : file.list("buildings", "building", 1)) {
        BuildingRow b;
        b.name = e.text("name");
        // From here on, errors give the building's name as well as its number.
        e.rename(e.label() + " \"" + b.name + "\"");
        using K = BuildingKind;
        b.kind = e.choice<K>("kind", {{"castle", K::Castle},
                                      {"skyscraper", K::Skyscraper},
                                      {"pagoda", K::Pagoda},
                                      {"house", K::House},
                                      {"lighthouse", K::Lighthouse},
                                      {"windmill", K::Windmill},
                                      {"palace", K::Palace}});
        auto it = colourings.find(e.text("colouring"));
        // fail throws, so `it` points at a colouring below.
        if (it == colourings.end()) e.fail("colouring", "the name of one of \"colourings\"");
        b.colours = it->second;
        // In the order the player meets them.
        b.appearLevel = e.whole("appearLevel", lastLevel + 1, 100000);
        // Raises the floor for the next row: after 7, the next building needs 8 or more, so two
        // can't share a level.
        lastLevel = b.appearLevel;
        e.finish();
        t.buildings.push_back(b);
    }
    file.finish();
    return t;
}

}  // namespace tumbrix::content
