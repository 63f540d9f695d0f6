#pragma once
// The cursor of the level-end multiplier bar.

#include <vector>

#include "platform/component.h"
#include "platform/time.h"

namespace engine {
class Text;
}  // namespace engine

namespace tumbrix {

/// Swings between two points; the segment under it sets the offered gold.
class MultiplierManager : public engine::Component {
  public:
    engine::ObjRef leftMovePoint;
    engine::ObjRef rightMovePoint;
    /// Where the cursor starts each time the bar is shown.
    engine::ObjRef spawnPoint;
    // The bar's segments by factor; each carries a box collider.
    std::vector<engine::ObjRef> collider2x;
    std::vector<engine::ObjRef> collider3x;
    std::vector<engine::ObjRef> collider4x;
    std::vector<engine::ObjRef> collider5x;
    // The segments' colliders, rebuilt when shown.
    std::vector<engine::ObjRef> col2x;
    std::vector<engine::ObjRef> col3x;
    std::vector<engine::ObjRef> col4x;
    std::vector<engine::ObjRef> col5x;
    /// The cursor's own collider, found when shown.
    engine::ObjRef ownCollider;
    /// Shows the offered gold.
    engine::Ref<engine::Text> rewardText2;
    engine::Vec3 targetMovePoint{};
    float moveSpeed = 5;
    /// The cursor is frozen.
    bool selected = false;
    /// Wall-clock time of the last segment test.
    engine::WallTime anOldTime{};

    /// Starts the test clock.
    void awake() override;
    /// Puts the cursor at its start and rebuilds the segment colliders.
    void onEnable() override;
    /// Moves the cursor and tests the segment.
    void update() override;
    /// Tests the segments under the cursor.
    void checkCollider();
};

}  // namespace tumbrix
