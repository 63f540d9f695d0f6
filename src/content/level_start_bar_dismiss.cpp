#include "content/level_start_bar_dismiss.h"

#include "core/global_variables.h"
#include "platform/input/input.h"
#include "platform/scene/game_object.h"
#include "platform/widgets/rect_transform.h"
#include "ui/game_button_manager.h"

namespace tumbrix::content {

void LevelStartBarDismiss::update() {
    if (!input().pointerDown()) return;
    GlobalVariables* hub = GlobalVariables::instance;
    if (!hub || !hub->gameButtonManager || !hub->levelStartBar) return;
    engine::GameObject& bar = *hub->levelStartBar;
    if (!bar.activeInHierarchy()) return;
    // A press on the bar is for its buttons; anywhere else it starts play.
    auto* rect = bar.getComponent<engine::RectTransform>();
    if (rect && rect->containsScreenPoint(input().pointerPosition())) return;
    hub->gameButtonManager->closeLevelStartBar();
}

}  // namespace tumbrix::content
