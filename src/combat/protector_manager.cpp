#include "combat/protector_manager.h"

namespace tumbrix {

void ProtectorManager::startProtector() {}

void ProtectorManager::selectProtector(int) {}

void ProtectorManager::resetProtector() {}

void ProtectorManager::protectorSpawner(engine::ObjRef, engine::ObjRef) {}

}  // namespace tumbrix
