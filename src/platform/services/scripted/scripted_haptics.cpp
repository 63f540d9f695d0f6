/*
 * Records vibration lengths unless a scripted failure throws first.
 */
#include "platform/services/scripted/scripted_haptics.h"

namespace engine {

void ScriptedHaptics::vibrate(int milliseconds) {
    failure_.check();
    pulses_.push_back(milliseconds);
}

}  // namespace engine
