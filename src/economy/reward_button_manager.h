#pragma once
// The two reward buttons of the retry panel.

#include <vector>

#include "economy/reward_data.h"
#include "platform/scene/component.h"

namespace engine {
class Button;
}  // namespace engine

namespace tumbrix {

/// Offers two different random rewards for a video on the retry panel.
class RewardButtonManager : public engine::Component {
  public:
    /// The two reward slots; each has the children "item" (where the icon goes, and its
    /// scale) and "thearea" (the icon container, emptied on every fill).
    engine::ObjRef area1;
    engine::ObjRef area2;
    /// The slots' buttons; each fill replaces their click action.
    engine::Ref<engine::Button> area1Button;
    engine::Ref<engine::Button> area2Button;
    // Icon templates.
    engine::ObjRef shieldPrefab;
    engine::ObjRef spearPrefab;
    engine::ObjRef twSpearPrefab;
    engine::ObjRef twKnivePrefab;
    engine::ObjRef musta;
    engine::ObjRef protector;
    engine::ObjRef protector2;

    /// Fills the two slots with different random rewards.
    void initAreas();
    /// The seven choices, shield first.
    std::vector<RewardData> rewardChoices() const;

  private:
    void clearArea(const engine::ObjRef& area);
    void placeIcon(const engine::ObjRef& area, const RewardData& choice);
    void bindButton(const engine::Ref<engine::Button>& button, const RewardData& choice);
    RewardData takeRandom(std::vector<RewardData>& choices);
};

}  // namespace tumbrix
