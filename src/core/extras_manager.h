#pragma once
// A component kept on the hub object; it holds nothing and does nothing.

#include "platform/scene/component.h"

namespace tumbrix {

/// Empty component of the hub object.
class ExtrasManager : public engine::Component {};

}  // namespace tumbrix
