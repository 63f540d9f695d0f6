#include "levels/building_manager.h"

#include "ads/ad_manager.h"
#include "core/global_variables.h"
#include "economy/booster_manager.h"
#include "platform/scene.h"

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

// Every reward-panel action closes the panel and ends the level.
void BuildingManager::closeRewardPanelAndEndLevel() {
    if (rewardPanel) rewardPanel->setActive(false);
    GlobalVariables::instance->showLevelEndPanel();
}

void BuildingManager::claim() {
    closeRewardPanelAndEndLevel();
}

void BuildingManager::loseGiftButton() {
    closeRewardPanelAndEndLevel();
}

void BuildingManager::claimCastleBoosterFree() {
    closeRewardPanelAndEndLevel();
    GlobalVariables::instance->boosterManager->activateMustaNoStart(1);
}

void BuildingManager::claimCastleBoosterAdsToWatch() {
    GlobalVariables::instance->adManager->showRewarded(AdManager::REWARD_CASTLE_MUSTA);
}

void BuildingManager::claimCastleBoosterAdsReward() {
    closeRewardPanelAndEndLevel();
    GlobalVariables::instance->boosterManager->activateMustaNoStart(3);
}

}  // namespace tumbrix
