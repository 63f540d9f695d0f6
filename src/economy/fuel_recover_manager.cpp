#include "economy/fuel_recover_manager.h"

namespace tumbrix {

void FuelRecoverManager::startCountdown() {}

void FuelRecoverManager::stopAction() {}

void FuelRecoverManager::resetCountdownText() {}

}  // namespace tumbrix
