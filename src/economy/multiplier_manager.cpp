#include "economy/multiplier_manager.h"

namespace tumbrix {

void MultiplierManager::awake() {}

void MultiplierManager::onEnable() {}

void MultiplierManager::update() {}

void MultiplierManager::checkCollider() {}

}  // namespace tumbrix
