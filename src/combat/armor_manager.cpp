#include "combat/armor_manager.h"

namespace tumbrix {

void ArmorManager::setNew() {}

void ArmorManager::activateCurrentMenuItem(int) {}

void ArmorManager::activateCurrentGameItem(int) {}

void ArmorManager::deactivateAll() {}

Armor* ArmorManager::getArmor(int) {
    return nullptr;
}

}  // namespace tumbrix
