#pragma once
// The running game scene's hub, for the managers that only ever run inside that scene.

#include "core/global_variables.h"

namespace tumbrix {

/// The hub instance; callers run only while the game scene (and so its hub) exists.
inline GlobalVariables& hub() {
    return *GlobalVariables::instance;
}

}  // namespace tumbrix
