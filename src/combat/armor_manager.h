#pragma once
// Armor items of the character levels, in the menu and in play.

#include <vector>

#include "combat/armor.h"
#include "platform/scene/component.h"

namespace tumbrix {

/// Shows the armor item of the current character level.
class ArmorManager : public engine::Component {
  public:
    /// Entries of the menu layout in use.
    std::vector<Armor> armors;
    /// Entries of the new menu layout.
    std::vector<Armor> armorsNew;
    /// Menu item shown at character level 1.
    engine::ObjRef defaultMenuItem;
    engine::ObjRef defaultMenuItemNew;
    /// The armor switch.
    bool armorEnabled = true;

    /// Switches to the new menu layout.
    void setNew();
    /// Shows the menu armor item of `charLevel`.
    void activateCurrentMenuItem(int charLevel);
    /// Shows the in-game armor item of `charLevel`.
    void activateCurrentGameItem(int charLevel);
    /// Hides every in-game armor item.
    void deactivateAll();
    /// The entry of `charLevel`, or none.
    Armor* getArmor(int charLevel);
};

}  // namespace tumbrix
