/*
 * Wraps handlers in closures that read GlobalVariables::instance at each click, so a button built
 * before the hub or its manager exists does nothing until then.
 */
#include "content/hub_call.h"

#include "core/global_variables.h"
#include "ui/game_button_manager.h"

namespace tumbrix::content {

std::function<void()> HubCall::buttons(std::function<void(GameButtonManager&)> fn) {
    return manager<GameButtonManager>(&GlobalVariables::gameButtonManager, std::move(fn));
}

std::function<void()> HubCall::hub(std::function<void(GlobalVariables&)> fn) {
    return [fn = std::move(fn)] {
        if (GlobalVariables* g = GlobalVariables::instance) fn(*g);
    };
}

}  // namespace tumbrix::content
