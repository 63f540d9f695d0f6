/*
 * Fills the two slots with different random rewards and ties each slot's button to its own.
 * initAreas builds the full choice list, empties both slots, draws twice from the shrinking list,
 * then places the icons and binds the buttons. The same RewardData feeds icon and button, so the
 * picture matches the reward code sent to the ad manager on a click.
 */
#include "economy/reward_button_manager.h"

#include <exception>
#include <string>

#include "ads/ad_manager.h"
#include "core/global_variables.h"
#include "platform/base/log.h"
#include "platform/base/random.h"
#include "platform/scene/game_object.h"
#include "platform/scene/scene.h"
#include "platform/services/analytics.h"
#include "platform/widgets/button.h"

namespace tumbrix {

using engine::ObjRef;

// Returns a new list on each call, so the entries takeRandom erases are back for the next
// initAreas.
std::vector<RewardData> RewardButtonManager::rewardChoices() const {
    return {
        {shieldPrefab, AdManager::REWARD_TYPE_SHIELD_RETRY, "shield", 0, 0},
        {spearPrefab, AdManager::REWARD_TYPE_SPEAR_RETRY, "spear", 0, 0},
        {twSpearPrefab, AdManager::REWARD_TYPE_TWINSPEAR_RETRY, "twspear", 0, 0},
        {twKnivePrefab, AdManager::REWARD_TYPE_TWINKNIVE_RETRY, "twinknive", 0, 0},
        {musta, AdManager::REWARD_TYPE_MUSTA_RETRY, "musta", 0, 0},
        {protector, AdManager::REWARD_TYPE_PROTECTOR_RETRY, "protector", 20, 0},
        {protector2, AdManager::REWARD_TYPE_PROTECTOR2_RETRY, "protector2", 20, 0},
    };
}

void RewardButtonManager::initAreas() {
    std::vector<RewardData> choices = rewardChoices();
    clearArea(area1);
    clearArea(area2);
    // The first pick leaves the list, so the second slot never repeats it.
    RewardData first = takeRandom(choices);
    placeIcon(area1, first);
    RewardData second = takeRandom(choices);
    placeIcon(area2, second);
    bindButton(area1Button, first);
    bindButton(area2Button, second);
}

RewardData RewardButtonManager::takeRandom(std::vector<RewardData>& choices) {
    // The upper bound is excluded: seven choices give an index from 0 to 6. The list must not be
    // empty; two draws from seven entries keep to that.
    int i = random().range(0, int(choices.size()));
    // Copied out before the erase, which would invalidate a reference into the vector.
    RewardData picked = choices[i];
    choices.erase(choices.begin() + i);
    return picked;
}

void RewardButtonManager::clearArea(const ObjRef& area) {
    if (!area) return;
    ObjRef holder = area->find("thearea");
    if (!holder) return;
    // Copied first: destroying may touch the child list.
    std::vector<engine::GameObject*> icons = holder->children();
    for (engine::GameObject* icon : icons) {
        try {
            icon->destroy();
        } catch (const std::exception&) {
        }
    }
}

void RewardButtonManager::placeIcon(const ObjRef& area, const RewardData& choice) {
    if (!area || !choice.prefab) return;
    ObjRef item = area->find("item");
    ObjRef holder = area->find("thearea");
    if (!item || !holder) return;
    ObjRef icon = scene().instantiate(choice.prefab, item->position(), 0, holder);
    // The slot's "item" object serves as the template for both the position and the scale of the
    // icon.
    icon->setLocalScale(item->localScale());
}

void RewardButtonManager::bindButton(const engine::Ref<engine::Button>& button,
                                     const RewardData& choice) {
    if (!button) return;
    // One action per slot: a new retry panel replaces the last one's.
    button->onClick.clear();
    engine::Scene* sc = &scene();
    // Name and code are captured by value because `choice` refers to a local of initAreas that is
    // gone by the time of a click.
    button->onClick.add([sc, name = choice.name, code = choice.rewardCode] {
        engine::log("1->" + name);
        // Logging has its own try, so an exception from analytics does not keep the rewarded ad
        // from being requested.
        try {
            if (auto* a = sc->services().analytics) a->logEvent("ext_rtr_" + name);
        } catch (const std::exception&) {
        }
        GlobalVariables::instance->adManager->showRewarded(code);
    });
}

}  // namespace tumbrix
