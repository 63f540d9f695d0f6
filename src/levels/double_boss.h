#pragma once
// A pair of bosses placed together in one boss area.

#include "platform/scene/obj_ref.h"

namespace tumbrix {

/// Two boss templates that share a boss area.
struct DoubleBoss {
    engine::ObjRef boss1;
    engine::ObjRef boss2;
};

}  // namespace tumbrix
