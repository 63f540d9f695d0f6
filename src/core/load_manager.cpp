#include "core/load_manager.h"

namespace tumbrix {

void LoadManager::start() {}

void LoadManager::LoadLevel(int) {}

engine::Routine LoadManager::LoadSync(int) {
    co_return;
}

}  // namespace tumbrix
