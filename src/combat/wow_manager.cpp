#include "combat/wow_manager.h"

namespace tumbrix {

void WowManager::awake() {}

void WowManager::applyWow(engine::ObjRef) {}

}  // namespace tumbrix
