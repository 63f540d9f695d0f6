/*
 * Turns the ally data into four records, one per drone, all read by the same routine. An entry is
 * finished after its last field, and the file only after the fourth drone.
 */
#include "content/ally_table.h"

#include "content/data_entry.h"

namespace tumbrix::content {

namespace {

// `role` serves twice: as the key of the entry and, as in ally "protector2", inside its label.
AllyLook readAlly(const DataEntry& file, const char* role) {
    DataEntry e = file.item(role, std::string("ally \"") + role + "\"");
    AllyLook a;
    a.name = e.text("name");
    a.bottom = e.colour("bottomColour");
    a.top = e.colour("topColour");
    // A drone has four barrel slots.
    a.barrels = e.numbers("barrelAngles", -180, 180, 1, 4);
    // The range starts above zero, unlike those of the speeds below, since this is a delay between
    // volleys.
    a.interval = e.number("shotInterval", 0.05f, 60);
    a.bulletSpeed = e.number("bulletSpeed", 0, 100);
    a.rotorRpm = e.number("rotorRpm", 0, 10000);
    // Only these two words are mapped to a shape.
    a.bulletShape = e.choice<engine::Shape>(
        "bulletShape", {{"circle", engine::Shape::Circle}, {"diamond", engine::Shape::Diamond}});
    a.bulletSize = e.number("bulletSize", 0.01f, 5);
    e.finish();
    return a;
}

}  // namespace

AllyTable readAllyTable(const DataEntry& file) {
    AllyTable t;
    t.protector = readAlly(file, "protector");
    t.protector2 = readAlly(file, "protector2");
    t.protector3 = readAlly(file, "protector3");
    t.protector4 = readAlly(file, "protector4");
    file.finish();
    return t;
}

}  // namespace tumbrix::content
