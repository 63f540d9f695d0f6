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
    /// Runs `fn` on the hub itself; nothing when there is none.
    static std::function<void()> hub(std::function<void(GlobalVariables&)> fn);
    /// Runs `fn` on the manager the hub holds in `field`; nothing when it is unset.
    template <class M>
    static std::function<void()> manager(M* GlobalVariables::*field,
                                         std::type_identity_t<std::function<void(M&)>> fn);
    /// Calls a handler without arguments of the hub itself or of a manager it holds (one
    /// named in `kHubField`); nothing when the hub or the manager is missing.
    template <class M>
    static std::function<void()> on(void (M::*handler)());
};

/// The hub field that holds each manager (from the hub's list), for `HubCall::on`.
template <class M>
inline constexpr M* GlobalVariables::*kHubField = nullptr;
#define TUMBRIX_HUB_FIELD(Class, field) \
    template <>                         \
    inline constexpr Class* GlobalVariables::*kHubField<Class> = &GlobalVariables::field;
TUMBRIX_HUB_MANAGERS(TUMBRIX_HUB_FIELD)
#undef TUMBRIX_HUB_FIELD

template <class M>
std::function<void()> HubCall::manager(M* GlobalVariables::*field,
                                       std::type_identity_t<std::function<void(M&)>> fn) {
    return [field, fn = std::move(fn)] {
        GlobalVariables* g = GlobalVariables::instance;
        if (!g || !(g->*field)) return;
        fn(*(g->*field));
    };
}

template <class M>
std::function<void()> HubCall::on(void (M::*handler)()) {
    if constexpr (std::is_same_v<M, GlobalVariables>) {
        return hub([handler](GlobalVariables& g) { (g.*handler)(); });
    } else {
        static_assert(kHubField<M> != nullptr, "name the manager's hub field in kHubField");
        return manager<M>(kHubField<M>, [handler](M& m) { (m.*handler)(); });
    }
}

}  // namespace tumbrix::content
