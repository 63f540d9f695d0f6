#include "economy/reward_button_manager.h"

namespace tumbrix {

void RewardButtonManager::initAreas() {}

}  // namespace tumbrix
