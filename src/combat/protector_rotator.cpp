#include "combat/protector_rotator.h"

#include <cmath>

#include "platform/routine/time.h"
#include "platform/scene/game_object.h"

namespace tumbrix {

void ProtectorRotator::update() {
    engine::GameObject& me = gameObject();
    // Kept within a turn so a long level does not wear the angle's precision away.
    float angle = me.localRotation() + rotationsPerMinute * 6 * time().deltaTime();
    me.setLocalRotation(std::fmod(angle, 360.0f));
}

}  // namespace tumbrix
