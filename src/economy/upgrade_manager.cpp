#include "economy/upgrade_manager.h"

namespace tumbrix {

void UpgradeManager::upgrade() {}

void UpgradeManager::purchaseFuel() {}

void UpgradeManager::fuelByAd() {}

void UpgradeManager::enableDisableArmorButton() {}

void UpgradeManager::activateArmor() {}

void UpgradeManager::deactivateArmor() {}

void UpgradeManager::checkGameItem() {}

void UpgradeManager::activateCurrentLevelsGameItem() {}

void UpgradeManager::applyFuelUsage() {}

void UpgradeManager::decreaseFuel(float) {}

void UpgradeManager::fillFuelByAd() {}

void UpgradeManager::fillFuelByAdOneLevel() {}

void UpgradeManager::fullFuelFull() {}

void UpgradeManager::fullFuelHalf() {}

void UpgradeManager::fillFuelByRecover() {}

void UpgradeManager::fullFuel(bool) {}

void UpgradeManager::addBidon(int) {}

void UpgradeManager::useBidon() {}

void UpgradeManager::refreshFuel() {}

void UpgradeManager::init() {}

void UpgradeManager::initGUI() {}

void UpgradeManager::setFuelPrice(int) {}

void UpgradeManager::setNew() {}

void UpgradeManager::setOld() {}

void UpgradeManager::setTexts() {}

int UpgradeManager::getLevelEndEarn() {
    return 100;  // the gold of a finished level
}

void UpgradeManager::calculateBoosterGolds() {}

void UpgradeManager::setNoMoreBoosterShown() {}

}  // namespace tumbrix
