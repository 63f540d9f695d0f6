#include "economy/skin_manager.h"

namespace tumbrix {

void SkinManager::initSkin() {}

void SkinManager::activateSkin(engine::ObjRef) {}

void SkinManager::setChoice(int) {}

void SkinManager::unlockSkin(SkinModel&) {}

void SkinManager::setUnlockLevel(int, int) {}

void SkinManager::setPrice(int, int) {}

void SkinManager::setSkinMenuGoldText(int) {}

void SkinManager::checkAndShowSkinEarnPanel() {}

void SkinManager::sendItToAdForEarnSkin() {}

void SkinManager::earnSkinAfterAd() {}

void SkinManager::loseSkinButton() {}

void SkinManager::setCurrentTarget() {}

int SkinManager::calculatePercent(int) {
    return 0;
}

SkinModel* SkinManager::getNearestSkin() {
    return nullptr;
}

SkinModel* SkinManager::getPreviousModel(const SkinModel&) {
    return nullptr;
}

SkinModel* SkinManager::getLatestSkin() {
    return nullptr;
}

bool SkinManager::isProperToShow(int) {
    return false;
}

SkinModel* SkinManager::getSkinByKey(const std::string&) {
    return nullptr;
}

void SkinManager::checkModel(SkinModel&) {}

void SkinManager::setSlider(SkinModel&, const SkinModel&) {}

}  // namespace tumbrix
