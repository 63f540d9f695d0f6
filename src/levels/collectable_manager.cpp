#include "levels/collectable_manager.h"

namespace tumbrix {

void CollectableManager::init() {}

void CollectableManager::startGenerateableProcess() {}

void CollectableManager::generateItem(engine::ObjRef) {}

void CollectableManager::collectItem(engine::ObjRef) {}

void CollectableManager::checkCompletedAction() {}

void CollectableManager::claimReward() {}

}  // namespace tumbrix
