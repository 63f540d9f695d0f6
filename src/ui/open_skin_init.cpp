/*
 * Runs the skin manager's initSkin on every enable, and does nothing while hub or manager is
 * missing.
 */
#include "ui/open_skin_init.h"

#include "core/global_variables.h"
#include "economy/skin_manager.h"

namespace tumbrix {

void OpenSkinInit::onEnable() {
    GlobalVariables* hub = GlobalVariables::instance;
    if (hub && hub->skinManager) hub->skinManager->initSkin();
}

}  // namespace tumbrix
