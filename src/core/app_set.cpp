/*
 * Asks the engine for 60 frames a second on waking.
 */
#include "core/app_set.h"

#include "platform/scene/scene.h"

namespace tumbrix {

void AppSet::awake() {
    time().setTargetFrameRate(60);
}

}  // namespace tumbrix
