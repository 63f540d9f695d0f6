#pragma once
// One armor entry: the items shown at one character level and its upgrade price.

#include "platform/scene/obj_ref.h"

namespace tumbrix {

/// Armor of one character level.
struct Armor {
    /// The in-game armor item.
    engine::ObjRef prefab;
    /// The menu's armor item.
    engine::ObjRef menuPrefab;
    /// Gold price of the upgrade to this level.
    int price = 0;
    /// The character level this entry belongs to.
    int charLevel = 0;
};

}  // namespace tumbrix
