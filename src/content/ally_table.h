#pragma once
// The protector drones that fly under the ball, read from the data file "allies.json".

#include <string>
#include <vector>

#include "platform/base/math.h"
#include "platform/render/shape_mesh.h"

namespace tumbrix::content {

class DataEntry;

/// One drone: its look and its guns.
struct AllyLook {
    std::string name;
    engine::Color bottom;
    engine::Color top;
    /// Barrel angles from straight ahead, degrees (one to four).
    std::vector<float> barrels;
    /// Seconds between volleys.
    float interval = 1;
    /// Units per second.
    float bulletSpeed = 10;
    float rotorRpm = 100;
    engine::Shape bulletShape = engine::Shape::Circle;
    /// Across, world units.
    float bulletSize = 0.25f;
};

/// The booster's two drones (`protector`, `protector2`) and the protector manager's other
/// two (`protector3`, `protector4`).
struct AllyTable {
    AllyLook protector;
    AllyLook protector2;
    AllyLook protector3;
    AllyLook protector4;
};

/// Reads "allies.json" (its top level `file`).
AllyTable readAllyTable(const DataEntry& file);

}  // namespace tumbrix::content
