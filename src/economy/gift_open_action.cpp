#include "economy/gift_open_action.h"

namespace tumbrix {

void GiftOpenAction::onEnable() {}

}  // namespace tumbrix
