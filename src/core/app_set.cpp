#include "core/app_set.h"

namespace tumbrix {

void AppSet::awake() {}

}  // namespace tumbrix
