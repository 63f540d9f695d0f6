#include "economy/booster_mission_manager.h"

namespace tumbrix {

void BoosterMissionManager::start() {}

void BoosterMissionManager::unlockMission(engine::ObjRef) {}

void BoosterMissionManager::activateMission() {}

void BoosterMissionManager::lockMission() {}

void BoosterMissionManager::initMissionArea() {}

void BoosterMissionManager::setMissionImg() {}

void BoosterMissionManager::applyBoosterLevel() {}

void BoosterMissionManager::checkBoosterProgress() {}

void BoosterMissionManager::updateBooserProgressTexts() {}

void BoosterMissionManager::activateCurrentBooster() {}

}  // namespace tumbrix
