#pragma once
// The spin wheel: the segment under the pointer sets the prize, a video pays it.

#include <vector>

#include "platform/component.h"
#include "platform/time.h"

namespace engine {
class Text;
}  // namespace engine

namespace tumbrix {

/// Turns a wheel panel and pays its prize after a rewarded video.
class SpinManager : public engine::Component {
  public:
    /// The rotating wheel.
    engine::ObjRef spinner;
    /// The fixed pointer (a box collider).
    engine::ObjRef ownCollider;
    // The wheel's segments by group; each carries a box collider.
    std::vector<engine::ObjRef> collider1x;
    std::vector<engine::ObjRef> collider2x;
    std::vector<engine::ObjRef> collider2xNew;
    std::vector<engine::ObjRef> collider3x;
    std::vector<engine::ObjRef> collider4x;
    std::vector<engine::ObjRef> collider5x;
    // The segments' colliders, rebuilt when shown.
    std::vector<engine::ObjRef> col1x;
    std::vector<engine::ObjRef> col2x;
    std::vector<engine::ObjRef> col2xNew;
    std::vector<engine::ObjRef> col3x;
    std::vector<engine::ObjRef> col4x;
    std::vector<engine::ObjRef> col5x;
    /// Holds the prize label.
    engine::ObjRef claimText;
    /// The prize label, found at initialisation.
    engine::Ref<engine::Text> claimTextTM;
    engine::ObjRef goldIcon;
    /// Shown instead of the gold when a booster segment is under the pointer.
    engine::ObjRef boosterText;
    /// Popup shown when no video is available.
    engine::ObjRef nofillAlert;
    /// The retry-panel wheel: slower, a tenth of the gold.
    bool isRetry = false;
    /// The booster wheel: 2x segments give a booster or fuel.
    bool v2 = false;
    float speed = 0;
    bool movable = true;
    /// The current segment is a booster segment of a booster wheel.
    bool isBooster = false;
    /// Reward code of the booster segment last under the pointer.
    int currentRewardLevelEnd = 0;
    /// Wall-clock time of the last segment test.
    engine::WallTime anOldTime{};

    /// Finds the prize label and starts the test clock.
    void awake() override;
    /// Sets the speed and rebuilds the segment colliders.
    void onEnable() override;
    /// Turns the wheel and tests the segment.
    void update() override;
    /// Tests the segment under the pointer; returns the prize.
    int checkCollider(bool withControl);
    /// The claim button.
    void claim();
    /// Shows the gold or the booster label for a segment.
    void modifyGold(int val);
    /// Pops an object in, holds it, and pops it out.
    void appearAndDisappear(engine::ObjRef obj, float time);
    /// Starts the claim's delayed step.
    void waitAndStartTrigger(int val);
};

}  // namespace tumbrix
