/*
 * Starts a routine that waits for the set time and then destroys its own object.
 */
#include "combat/time_and_destroy.h"

#include "platform/scene/game_object.h"

namespace tumbrix {

void TimeAndDestroy::start() {
    startRoutine(waitAndDestroy());
}

engine::Routine TimeAndDestroy::waitAndDestroy() {
    co_await engine::wait(destroyTime != 0 ? destroyTime : 3.0f);
    gameObject().destroy();
}

}  // namespace tumbrix
