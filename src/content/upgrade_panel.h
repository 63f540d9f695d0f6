#pragma once
// The booster and upgrade area: the character with its armor, the fuel tank, the booster row
// and the start buttons.

#include "content/game_content.h"

namespace tumbrix::content {

/// Builds `upgradeArea` with its two layouts and wires the upgrade and booster managers.
void buildUpgradeArea(GameContent& c);

}  // namespace tumbrix::content
