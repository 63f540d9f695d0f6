#pragma once
// Actions a panel runs each time it is shown.

#include <functional>
#include <vector>

#include "platform/scene/component.h"

namespace tumbrix::content {

/// Runs its actions, in order, every time its object is shown: panels use it to put back
/// what their last use hid (a pressed continue button, the gold bursts) and to start their
/// own opening step.
class OnOpen : public engine::Component {
  public:
    /// Run on each show.
    std::vector<std::function<void()>> actions;

    void onEnable() override;
};

/// The OnOpen of `panel`, added the first time it is asked for.
OnOpen& onOpen(engine::ObjRef panel);

}  // namespace tumbrix::content
