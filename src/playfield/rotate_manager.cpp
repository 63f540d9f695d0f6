#include "playfield/rotate_manager.h"

#include <cmath>

#include "platform/game_object.h"
#include "platform/time.h"

namespace tumbrix {

void RotateManager::update() {
    engine::GameObject& g = gameObject();
    // Kept within one turn so a long spin keeps its precision.
    float r = std::fmod(g.localRotation() + rotationsPerMinute * 6 * time().deltaTime(), 360.0f);
    g.setLocalRotation(r < 0 ? r + 360 : r);
}

}  // namespace tumbrix
