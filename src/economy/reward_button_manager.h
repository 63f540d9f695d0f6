#pragma once
// The two reward buttons of the retry panel.

#include "platform/component.h"

namespace engine {
class Button;
}  // namespace engine

namespace tumbrix {

/// Offers two different random rewards for a video on the retry panel.
class RewardButtonManager : public engine::Component {
  public:
    /// The two reward slots (children "item" and "thearea").
    engine::ObjRef area1;
    engine::ObjRef area2;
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
};

}  // namespace tumbrix
