#include "combat/agression_manager.h"

namespace tumbrix {

void AgressionManager::update() {}

void AgressionManager::fixedUpdate() {}

void AgressionManager::startAgressionBar() {}

void AgressionManager::addHit() {}

void AgressionManager::resetData() {}

void AgressionManager::stopCountdown() {}

}  // namespace tumbrix
