#include "playfield/rotate_manager.h"

#include <cmath>

#include "platform/routine/time.h"
#include "platform/scene/game_object.h"

namespace tumbrix {

void RotateManager::update() {
    engine::GameObject& g = gameObject();
    // Kept within one turn so a long spin keeps its precision.
    float r = std::fmod(g.localRotation() + rotationsPerMinute * 6 * time().deltaTime(), 360.0f);
    g.setLocalRotation(r < 0 ? r + 360 : r);
}

}  // namespace tumbrix
