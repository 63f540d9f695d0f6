/*
 * Shows the armor items whose charLevel matches a given level by walking armors and switching each
 * entry on or off. The menu also has a default item for level 1, handled in its own branch.
 * Exceptions are logged and go no further, so a failed switch leaves the later entries as they
 * were.
 */
#include "combat/armor_manager.h"

#include <exception>
#include <string>

#include "platform/base/log.h"
#include "platform/scene/game_object.h"

namespace tumbrix {

namespace {

void logArmorError(const std::exception& e) {
    engine::log(std::string("Armor Err: ") + e.what());
}

}  // namespace

void ArmorManager::setNew() {
    armors = armorsNew;
    defaultMenuItem = defaultMenuItemNew;
}

void ArmorManager::activateCurrentMenuItem(int charLevel) {
    try {
        if (charLevel == 1) {
            defaultMenuItem->setActive(true);
            return;
        }
        defaultMenuItem->setActive(false);
        for (Armor& armor : armors) armor.menuPrefab->setActive(armor.charLevel == charLevel);
    } catch (const std::exception& e) {
        logArmorError(e);
    }
}

void ArmorManager::activateCurrentGameItem(int charLevel) {
    try {
        for (Armor& armor : armors) armor.prefab->setActive(armor.charLevel == charLevel);
    } catch (const std::exception& e) {
        logArmorError(e);
    }
}

void ArmorManager::deactivateAll() {
    try {
        for (Armor& armor : armors) armor.prefab->setActive(false);
    } catch (const std::exception& e) {
        logArmorError(e);
    }
}

// The pointer reaches into armors, so do not keep it across setNew(), which reassigns the vector.
Armor* ArmorManager::getArmor(int charLevel) {
    for (Armor& armor : armors)
        if (armor.charLevel == charLevel) return &armor;
    return nullptr;
}

}  // namespace tumbrix
