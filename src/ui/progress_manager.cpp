#include "ui/progress_manager.h"

namespace tumbrix {

void ProgressManager::checkProgress() {}

void ProgressManager::checkProgressBooster() {}

}  // namespace tumbrix
