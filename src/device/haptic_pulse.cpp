/*
 * Reads the vibration switch from the hub on each call and sends one pulse to the scene's haptics
 * service, doing nothing when there is none.
 */
#include "device/haptic_pulse.h"

#include <exception>
#include <string>

#include "core/global_variables.h"
#include "core/perm_data.h"
#include "platform/base/log.h"
#include "platform/scene/scene.h"
#include "platform/services/haptics.h"

namespace tumbrix {

namespace {
constexpr int kPulseMilliseconds = 150;

// Without a hub or its record the switch counts as on.
bool switchedOff() {
    GlobalVariables* h = GlobalVariables::instance;
    return h && h->permData && h->permData->vibration == 0;
}
}  // namespace

void hapticPulse(engine::Scene& scene) {
    if (switchedOff()) return;
    try {
        if (auto* haptics = scene.services().haptics) haptics->vibrate(kPulseMilliseconds);
    } catch (const std::exception& e) {
        engine::log(std::string("Vibration Err: ") + e.what());
    }
}

}  // namespace tumbrix
