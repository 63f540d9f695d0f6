#pragma once
// The buildings knocked down at the end of some levels.

#include "content/game_content.h"

namespace tumbrix::content {

/// Fourteen buildings (seven kinds in two colourings) for the building manager, placed one
/// every fifth saved level up to 70 until the gift-pack schedule says otherwise.
void buildBuildingTemplates(GameContent& c);

}  // namespace tumbrix::content
