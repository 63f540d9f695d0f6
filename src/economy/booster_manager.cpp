#include "economy/booster_manager.h"

namespace tumbrix {

void BoosterManager::awake() {}

void BoosterManager::start() {}

void BoosterManager::init() {}

void BoosterManager::setNew() {}

bool BoosterManager::boosterExists() {
    return false;
}

Booster* BoosterManager::getABooster(int) {
    return nullptr;
}

float BoosterManager::getSliderVal() {
    return 0;
}

void BoosterManager::setBoosterProgressBarLevelText(int) {}

void BoosterManager::updateBooserProgressTexts() {}

bool BoosterManager::isDefaultSelected() {
    return false;
}

void BoosterManager::fillArea(const Booster&, engine::ObjRef, engine::ObjRef) {}

void BoosterManager::fillArea(engine::ObjRef, engine::ObjRef, engine::ObjRef) {}

void BoosterManager::clearArea(engine::ObjRef) {}

void BoosterManager::initAreas() {}

void BoosterManager::select(Booster&) {}

void BoosterManager::selectDefault() {}

void BoosterManager::deselectAll() {}

void BoosterManager::startWithBooster() {}

void BoosterManager::boosterModify(bool) {}

void BoosterManager::deactivateAll() {}

void BoosterManager::checkExistanceLevels() {}

void BoosterManager::closeBoosterEarnedPanel() {}

void BoosterManager::activateOnceOfMusta() {}

void BoosterManager::activateInGameMusta(int) {}

void BoosterManager::activateInGameSpear(int) {}

void BoosterManager::activateMusta(int) {}

void BoosterManager::activatesingleSpear(int) {}

void BoosterManager::activateMustaNoStart(int) {}

void BoosterManager::activateTwSpearNoStart(int) {}

void BoosterManager::activateProtectorNoStart(int) {}

void BoosterManager::activateProtector2NoStart(int) {}

void BoosterManager::activateABooster(int, int) {}

void BoosterManager::activateMusta() {}

void BoosterManager::activateTwSpear(int) {}

void BoosterManager::activateTwSpear() {}

void BoosterManager::activatesingleSpear5() {}

}  // namespace tumbrix
