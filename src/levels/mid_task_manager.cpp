#include "levels/mid_task_manager.h"

namespace tumbrix {

void MidTaskManager::initTask() {}

}  // namespace tumbrix
