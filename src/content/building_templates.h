#pragma once
// The buildings knocked down at the end of some levels.

#include "content/game_content.h"

namespace tumbrix::content {

/// The buildings of "buildings.json" for the building manager, each at its saved level until
/// the gift-pack schedule says otherwise.
void buildBuildingTemplates(GameContent& c);

}  // namespace tumbrix::content
