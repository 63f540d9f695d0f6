#pragma once
// The ball: fling control, lives and contacts.

#include "platform/component.h"

namespace tumbrix {

/// The ball the player flings.
class PlayerControl : public engine::Component {
  public:
    /// Lives left.
    int life = 3;
    /// While false the ball takes no fling.
    bool movable = true;

    /// Lives back to the level's starting count.
    void resetLife();
};

}  // namespace tumbrix
