#include "playfield/area_manager.h"

namespace tumbrix {

void AreaManager::checkUpperLock() {}

}  // namespace tumbrix
