#pragma once
// The in-game objects of the weapon boosters: spear, twin spear, twin knives and the hammer.

#include "content/game_content.h"

namespace tumbrix::content {

/// Builds the four weapons, hidden, and hands them to the booster manager.
void buildBoosterWeapons(GameContent& c);

}  // namespace tumbrix::content
