#pragma once
// The protector allies: the two drones the protector boosters show in a level, and the
// ally templates the protector manager can spawn.

#include "content/game_content.h"

namespace tumbrix::content {

/// Builds the hidden in-game drones of the "protector" and "protector2" boosters and hands
/// them to the booster manager; gives the protector manager its four templates and their
/// container.
void buildProtectorAllies(GameContent& c);

}  // namespace tumbrix::content
