/*
 * Finds or adds one action list per panel, so separate builders can append to the same list.
 */
#include "content/on_open.h"

#include "platform/scene/game_object.h"

namespace tumbrix::content {

void OnOpen::onEnable() {
    // Empty functions are skipped, because calling one would throw.
    for (const auto& action : actions)
        if (action) action();
}

OnOpen& onOpen(engine::ObjRef panel) {
    if (auto* existing = panel->getComponent<OnOpen>()) return *existing;
    return *panel->addComponent<OnOpen>();
}

}  // namespace tumbrix::content
