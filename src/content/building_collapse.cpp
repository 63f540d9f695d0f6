/*
 * Waits until the "body" child can no longer be found, then throws the "debris" children outward
 * once and destroys the root `clearAfter` seconds later. collapsed_ divides the two phases, and
 * since_ runs only in the second.
 */
#include "content/building_collapse.h"

#include "platform/base/random.h"
#include "platform/physics/rigidbody2d.h"
#include "platform/routine/time.h"
#include "platform/scene/game_object.h"

namespace tumbrix::content {

void BuildingCollapse::update() {
    if (!collapsed_) {
        if (!gameObject().find("body")) collapse();
        return;
    }
    since_ += time().deltaTime();
    if (since_ >= clearAfter) gameObject().destroy();
}

void BuildingCollapse::collapse() {
    collapsed_ = true;
    engine::Random& rng = random();
    for (const engine::GameObject* child : gameObject().children()) {
        engine::ObjRef piece = child->ref();
        if (piece->name() != "debris") continue;
        piece->setActive(true);
        auto* body = piece->getComponent<engine::Rigidbody2D>();
        if (!body) continue;
        body->bodyType = engine::BodyType::Dynamic;
        body->gravityScale = 1.5f;
        // Out from the middle and a little up, spinning.
        float side = piece->localPosition().x;
        // A piece at x 1.6 gets 1.92 to 3.84 outward, then up to 0.8 either way; a negative x
        // flips the direction.
        body->setVelocity(
            {side * rng.range(1.2f, 2.4f) + rng.range(-0.8f, 0.8f), rng.range(1.0f, 4.0f)});
        body->setAngularVelocity(rng.range(-240.0f, 240.0f));
    }
}

}  // namespace tumbrix::content
