#include "economy/spin_manager.h"

namespace tumbrix {

void SpinManager::awake() {}

void SpinManager::onEnable() {}

void SpinManager::update() {}

int SpinManager::checkCollider(bool) {
    return 0;
}

void SpinManager::claim() {}

void SpinManager::modifyGold(int) {}

void SpinManager::appearAndDisappear(engine::ObjRef, float) {}

void SpinManager::waitAndStartTrigger(int) {}

}  // namespace tumbrix
