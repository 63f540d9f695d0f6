/*
 * Starts an eased upward drift of `rise` units and schedules the object's destruction for the same
 * `lifetime`, so both end together.
 */
#include "economy/floating_score.h"

#include "platform/scene/game_object.h"
#include "platform/scene/scene.h"
#include "platform/tween/ease.h"
#include "platform/tween/tween.h"

namespace tumbrix {

void FloatingScore::start() {
    engine::GameObject& self = gameObject();
    scene()
        .tweens()
        .moveY(obj(), self.position().y + rise, lifetime)
        .setEase(engine::Ease::OutQuad);
    self.destroy(lifetime);
}

}  // namespace tumbrix
