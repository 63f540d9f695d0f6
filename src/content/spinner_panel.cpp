// The menu's lucky wheel.

#include "content/screens.h"
#include "content/wheel_panels.h"
#include "ui/game_button_manager.h"

namespace tumbrix::content {

void buildSpinnerPanel(GameContent& c) {
    c.buttons->mainSpinner = buildMenuSpinner(c);
}

}  // namespace tumbrix::content
