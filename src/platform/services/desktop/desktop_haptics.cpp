/*
 * Counts, logs and forwards each positive vibration request; a zero or negative length throws
 * before the counter, log or rumble callback is touched.
 */
#include "platform/services/desktop/desktop_haptics.h"

#include <string>

#include "platform/base/error.h"
#include "platform/base/log.h"

namespace engine {

void DesktopHaptics::vibrate(int milliseconds) {
    if (milliseconds <= 0)
        throw Error("vibration length must be positive, got " + std::to_string(milliseconds));
    ++pulses_;
    log("haptic " + std::to_string(milliseconds) + " ms");
    if (rumble) rumble(milliseconds);
}

}  // namespace engine
