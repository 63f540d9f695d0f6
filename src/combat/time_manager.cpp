#include "combat/time_manager.h"

#include "core/global_variables.h"
#include "platform/routine/time.h"

namespace tumbrix {

void TimeManager::DoSLowMotion() {
    GlobalVariables* hub = GlobalVariables::instance;
    if (!hub || hub->currentState != GlobalVariables::STATE_GAMING) return;
    time().setTimeScale(slowdownFactor);
    // Nothing puts the step back: it stays this fine when time runs at 1 again.
    time().setFixedDeltaTime(time().timeScale() * slowdownLength);
}

}  // namespace tumbrix
