#pragma once
// One enemy placement of a level: which template, at which spawn marker.

#include <vector>

#include "platform/scene/obj_ref.h"

namespace tumbrix {

/// An enemy (or boss) template placed at the area's marker "e" + position.
struct Enemy {
    /// The enemy or boss template to instantiate.
    engine::ObjRef type;
    /// Number of the area's spawn marker (child "e" + this number).
    int position = 0;
};

/// Enemy data of a level: 7 slots (five enemy areas, the boss area, an unused slot).
using EnemyData = std::vector<std::vector<Enemy>>;

}  // namespace tumbrix
