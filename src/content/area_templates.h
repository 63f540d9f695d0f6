#pragma once
// The five area templates the level generator stacks, and the hazard layouts of the enemy
// areas.

#include <vector>

#include "content/game_content.h"

namespace tumbrix::content {

/// Builds freearea, enemyarea, bossarea, freeareaText and buildingarea and hands them to the
/// level generator. `bullets` are the bullet templates (the wall guns fire the first).
void buildAreaTemplates(GameContent& c, const std::vector<engine::ObjRef>& bullets);

}  // namespace tumbrix::content
