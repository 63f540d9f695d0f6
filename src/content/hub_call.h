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

/// The hub field that holds each manager whose handlers buttons call through `HubCall::on`.
template <class M>
inline constexpr M* GlobalVariables::*kHubField = nullptr;
template <>
inline constexpr GameButtonManager* GlobalVariables::*kHubField<GameButtonManager> =
    &GlobalVariables::gameButtonManager;
template <>
inline constexpr RankManager* GlobalVariables::*kHubField<RankManager> =
    &GlobalVariables::rankManager;
template <>
inline constexpr UpgradeManager* GlobalVariables::*kHubField<UpgradeManager> =
    &GlobalVariables::upgradeManager;
template <>
inline constexpr BoosterManager* GlobalVariables::*kHubField<BoosterManager> =
    &GlobalVariables::boosterManager;
template <>
inline constexpr BuildingManager* GlobalVariables::*kHubField<BuildingManager> =
    &GlobalVariables::buildingManager;
template <>
inline constexpr BoosterMissionManager* GlobalVariables::*kHubField<BoosterMissionManager> =
    &GlobalVariables::boosterMissionManager;
template <>
inline constexpr SkinManager* GlobalVariables::*kHubField<SkinManager> =
    &GlobalVariables::skinManager;
template <>
inline constexpr CollectableManager* GlobalVariables::*kHubField<CollectableManager> =
    &GlobalVariables::collectableManager;
template <>
inline constexpr InternetManager* GlobalVariables::*kHubField<InternetManager> =
    &GlobalVariables::internetManager;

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
