#pragma once
// The cursor of the level-end multiplier bar.

#include <vector>

#include "platform/base/math.h"
#include "platform/routine/time.h"
#include "platform/scene/component.h"
#include "platform/scene/obj_ref.h"

namespace engine {
class Collider2D;
class Text;
}  // namespace engine

namespace tumbrix {

/// Swings between two points; the segment under it sets the offered gold.
class MultiplierManager : public engine::Component {
  public:
    /// Turning points of the cursor.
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
    std::vector<engine::Ref<engine::Collider2D>> col2x;
    std::vector<engine::Ref<engine::Collider2D>> col3x;
    std::vector<engine::Ref<engine::Collider2D>> col4x;
    std::vector<engine::Ref<engine::Collider2D>> col5x;
    /// The cursor's own collider, found when shown.
    engine::Ref<engine::Collider2D> ownCollider;
    /// Shows the offered gold.
    engine::Ref<engine::Text> rewardText2;
    /// Where the cursor is heading (world position).
    engine::Vec3 targetMovePoint{};
    /// Cursor speed in world units per second.
    float moveSpeed = 5;
    /// The cursor is frozen (the multiply button was pressed).
    bool selected = false;
    /// Wall-clock time of the last segment test.
    engine::WallTime anOldTime{};

    /// Starts the test clock.
    void awake() override;
    /// Puts the cursor at its start and rebuilds the segment colliders.
    void onEnable() override;
    /// Moves the cursor and tests the segment.
    void update() override;
    /// Tests the segments under the cursor and sets the offered gold.
    void checkCollider();
};

}  // namespace tumbrix
