#pragma once
// One area of the stack: its enemies and its upper gate.

#include "platform/component.h"

namespace tumbrix {

/// Tracks an area's enemies and opens its gate when they are gone.
class AreaManager : public engine::Component {
  public:
    /// Opens the gate when the area is cleared.
    void checkUpperLock();
};

}  // namespace tumbrix
