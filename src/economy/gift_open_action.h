#pragma once
// Pop-in of the gift contents when the gift opens.

#include <vector>

#include "platform/scene/component.h"

namespace tumbrix {

/// Pops its objects in, with the victory sound, whenever it is shown.
class GiftOpenAction : public engine::Component {
  public:
    /// Grown from nothing, past full size and back, each time the object is shown.
    std::vector<engine::ObjRef> appearAnimationObjects;

    /// Plays the pop-in.
    void onEnable() override;
};

}  // namespace tumbrix
