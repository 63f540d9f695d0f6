#include "content/armor_table.h"

#include "content/data_entry.h"

namespace tumbrix::content {

ArmorTable readArmorTable(const DataEntry& file) {
    ArmorTable t;
    DataEntry plates = file.item("plates", "plates");
    // The upgrade screen counts the character levels from 2, one plate each.
    t.lastLevel = plates.whole("lastLevel", 2, 100);
    t.firstTint = plates.colour("firstTint");
    t.lastTint = plates.colour("lastTint");
    t.thickness = plates.number("thickness", 0, 1);
    t.thicknessPerLevel = plates.number("thicknessPerLevel", 0, 1);
    plates.finish();
    file.finish();
    return t;
}

}  // namespace tumbrix::content
