#include "levels/building_manager.h"

namespace tumbrix {

void BuildingManager::init() {}

void BuildingManager::initNew() {}

bool BuildingManager::isProper() {
    return false;
}

engine::ObjRef BuildingManager::getProperBuilding() {
    return {};
}

void BuildingManager::showRewardPanel() {}

void BuildingManager::increaseFlag() {}

void BuildingManager::setText() {}

void BuildingManager::claim() {}

void BuildingManager::loseGiftButton() {}

void BuildingManager::claimCastleBoosterFree() {}

void BuildingManager::claimCastleBoosterAdsToWatch() {}

void BuildingManager::claimCastleBoosterAdsReward() {}

}  // namespace tumbrix
