#pragma once
// The spin wheel: the segment under the pointer sets the prize, a video pays it.

#include <vector>

#include "platform/routine/time.h"
#include "platform/scene/component.h"
#include "platform/scene/obj_ref.h"

namespace engine {
class Collider2D;
class Text;
}  // namespace engine

namespace tumbrix {

class GlobalVariables;

/// Turns a wheel panel and pays its prize after a rewarded video.
class SpinManager : public engine::Component {
  public:
    /// The rotating wheel.
    engine::ObjRef spinner;
    /// The fixed pointer; its collider's bounds pick the segment.
    engine::ObjRef ownCollider;
    // The wheel's segments by group; each carries a collider.
    std::vector<engine::ObjRef> collider1x;
    std::vector<engine::ObjRef> collider2x;
    std::vector<engine::ObjRef> collider2xNew;
    std::vector<engine::ObjRef> collider3x;
    std::vector<engine::ObjRef> collider4x;
    std::vector<engine::ObjRef> collider5x;
    // The segments' colliders, rebuilt when shown.
    std::vector<engine::Ref<engine::Collider2D>> col1x;
    std::vector<engine::Ref<engine::Collider2D>> col2x;
    std::vector<engine::Ref<engine::Collider2D>> col2xNew;
    std::vector<engine::Ref<engine::Collider2D>> col3x;
    std::vector<engine::Ref<engine::Collider2D>> col4x;
    std::vector<engine::Ref<engine::Collider2D>> col5x;
    /// Holds the prize label.
    engine::ObjRef claimText;
    /// The prize label, found at initialisation.
    engine::Ref<engine::Text> claimTextTM;
    /// Gold icon beside the prize label.
    engine::ObjRef goldIcon;
    /// Shown instead of the gold when a booster segment is under the pointer.
    engine::ObjRef boosterText;
    /// Popup shown when no video is available.
    engine::ObjRef nofillAlert;
    /// The retry-panel wheel: slower, a tenth of the gold.
    bool isRetry = false;
    /// The booster wheel: 2x segments give a booster or fuel.
    bool v2 = false;
    /// Turning speed; degrees per second are 45 times this.
    float speed = 0;
    /// The wheel turns.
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
    /// Tests the segment under the pointer; returns the prize. With `withControl` a test
    /// within 0.05 s of wall-clock time of the last one is skipped (returns 100).
    int checkCollider(bool withControl);
    /// The claim button: stops the wheel and asks for the video that pays the prize.
    void claim();
    /// Shows the gold or the booster label for a segment.
    void modifyGold(int val);
    /// Pops an object in, holds it for `time` seconds, and pops it out.
    void appearAndDisappear(engine::ObjRef obj, float time);
    /// Starts the claim's delayed step with the prize `val`.
    void waitAndStartTrigger(int val);
    /// The claim's delayed step: hands the prize to the ads manager and asks for its video.
    void claimAfterDelay();

    /// What a completed spinner video grants: the reward sound, `spinReward` gold, then a
    /// retry when the retry panel is up, else the gift panel.
    static void spinRewardAfterAd();

  private:
    /// The analytics event of a claim, named by where the wheel is.
    const char* claimEvent(const GlobalVariables& hub) const;
    engine::Text* prizeLabel();
};

}  // namespace tumbrix
