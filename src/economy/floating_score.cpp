#include "economy/floating_score.h"

#include "platform/ease.h"
#include "platform/game_object.h"
#include "platform/scene.h"
#include "platform/tween.h"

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
