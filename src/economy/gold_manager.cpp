#include "economy/gold_manager.h"

namespace tumbrix {

void GoldManager::increaseGold() {}

void GoldManager::increaseGold(int) {}

void GoldManager::decreaseGold(int) {}

void GoldManager::refreshGoldText() {}

}  // namespace tumbrix
