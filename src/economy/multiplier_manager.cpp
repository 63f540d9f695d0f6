/*
 * Swings a cursor between two points and turns the segment it touches into a gold offer. Each
 * update picks the heading, tests the segments at the current position and then moves. The offer
 * is left in the gold manager's rewardAmountMultip, so once `selected` stops both movement and
 * testing, the last value stands.
 */
#include "economy/multiplier_manager.h"

#include <chrono>
#include <string>

#include "core/global_variables.h"
#include "economy/gold_manager.h"
#include "economy/segment_colliders.h"
#include "platform/physics/collider2d.h"
#include "platform/scene/game_object.h"
#include "platform/widgets/text.h"

namespace tumbrix {

using engine::Collider2D;
using engine::ObjRef;

namespace {

// Wall clock, so slow motion does not stretch it.
constexpr std::chrono::milliseconds kTestInterval{50};

}  // namespace

void MultiplierManager::awake() {
    anOldTime = time().now();
}

void MultiplierManager::onEnable() {
    selected = false;
    if (spawnPoint) gameObject().setPosition(spawnPoint->position());
    // The collider lists are rebuilt on each enable, so changes to the segment lists take effect
    // the next time the bar is shown.
    col2x = collidersOf(collider2x);
    col3x = collidersOf(collider3x);
    col4x = collidersOf(collider4x);
    col5x = collidersOf(collider5x);
    ownCollider = gameObject().getComponent<Collider2D>();
}

void MultiplierManager::update() {
    if (selected) return;
    scene().keepFrameRate();
    // The bar is still popping in.
    const engine::GameObject* parent = gameObject().parentPtr();
    if (parent && parent->localScale().x != 1.0f) return;

    engine::Vec3 at = gameObject().position();
    if (leftMovePoint && at.x < leftMovePoint->position().x)
        targetMovePoint = rightMovePoint ? rightMovePoint->position() : targetMovePoint;
    else if (rightMovePoint && at.x > rightMovePoint->position().x)
        targetMovePoint = leftMovePoint ? leftMovePoint->position() : targetMovePoint;

    checkCollider();

    engine::Vec3 way = targetMovePoint - at;
    float distance = way.length();
    // Avoids dividing by a zero distance when the cursor is on its target.
    if (distance <= 1e-5f) return;
    // Dividing by the distance makes the step depend on speed and frame time alone: speed 5 over
    // 0.02 s moves 0.1 units. The step is not cut short at the target, so the cursor can pass a
    // turning point, which the strict comparisons above need to reverse it.
    gameObject().setPosition(at + way * (moveSpeed * time().deltaTime() / distance));
}

void MultiplierManager::checkCollider() {
    if (selected) return;
    engine::WallTime now = time().now();
    // Frames within 50 ms of the last test are skipped, so the offer can trail the cursor
    // slightly.
    if (now - anOldTime <= kTestInterval) return;
    anOldTime = now;

    Collider2D* own = ownCollider.get();
    GlobalVariables* hub = GlobalVariables::instance;
    GoldManager* gold = hub ? hub->goldManager : nullptr;
    if (!own || !gold) return;

    const std::vector<engine::Ref<Collider2D>>* groups[] = {&col2x, &col3x, &col4x, &col5x};
    // Every touching segment writes; the last in this order (the highest factor) stays.
    for (int i = 0; i < 4; ++i) {
        // Index 0 is the 2x group, so i = 3 gives factor 5, and a rewardAmount of 50 then offers
        // 250. If nothing touches, the previous offer stays.
        const int factor = i + 2;
        for (const engine::Ref<Collider2D>& seg : *groups[i]) {
            Collider2D* c = seg.get();
            if (!c || !own->isTouching(*c)) continue;
            gold->rewardAmountMultip = gold->rewardAmount * factor;
            if (rewardText2) rewardText2->setText(std::to_string(gold->rewardAmountMultip));
        }
    }
}

}  // namespace tumbrix
