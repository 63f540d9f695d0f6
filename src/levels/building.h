#pragma once
// A building target and the saved level it appears at.

#include "platform/scene/obj_ref.h"

namespace tumbrix {

/// A building placed at the end of the level whose saved level is `appearIndex`.
struct Building {
    /// Saved level at which this building is placed.
    int appearIndex = 0;
    /// The building template (a breakable target).
    engine::ObjRef prefab;
};

}  // namespace tumbrix
