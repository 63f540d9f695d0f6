#pragma once
// Click actions that reach the game's handlers through the hub when the click happens.

#include <functional>
#include <type_traits>

#include "core/global_variables.h"

namespace tumbrix::content {

/// Builds button actions. They look the hub and its managers up at click time, so a button
/// never holds a pointer that could outlive (or miss a copy of) the manager it calls.
class HubCall {
  public:
    /// Runs `fn` on the hub's GameButtonManager; nothing when there is none yet.
    static std::function<void()> buttons(std::function<void(GameButtonManager&)> fn);
    /// Calls a GameButtonManager handler that takes no argument.
    static std::function<void()> buttons(void (GameButtonManager::*handler)());
    /// Runs `fn` on the hub itself; nothing when there is none.
    static std::function<void()> hub(std::function<void(GlobalVariables&)> fn);
    /// Runs `fn` on the manager the hub holds in `field`; nothing when it is unset.
    template <class M>
    static std::function<void()> manager(M* GlobalVariables::*field,
                                         std::type_identity_t<std::function<void(M&)>> fn);
};

template <class M>
std::function<void()> HubCall::manager(M* GlobalVariables::*field,
                                       std::type_identity_t<std::function<void(M&)>> fn) {
    return [field, fn = std::move(fn)] {
        GlobalVariables* g = GlobalVariables::instance;
        if (!g || !(g->*field)) return;
        fn(*(g->*field));
    };
}

}  // namespace tumbrix::content
