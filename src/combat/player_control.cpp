#include "combat/player_control.h"

#include "core/global_variables.h"

namespace tumbrix {

void PlayerControl::resetLife() {
    GlobalVariables* hub = GlobalVariables::instance;
    life = hub && hub->easyFirst5On && hub->level >= 1 && hub->level <= 4 ? 6 : 3;
}

}  // namespace tumbrix
