#pragma once
// A finger for drivers that play from the frame hook (autopilot, monkey, press scripts).

#include "platform/base/math.h"

namespace engine {

class Input;

/// Taps a screen point as pointer events: down in one frame, up at the same point in the
/// next, so the scene's Input and its UI take the tap like any other (hit testing decides
/// what it reaches).
class Finger {
  public:
    explicit Finger(Input& input) : input_(input) {}

    /// Goes down at `p` this frame; the release follows at the next step().
    void tap(Vec2 p);
    /// A tap is down and its release not yet sent.
    bool busy() const { return down_; }
    /// Sends the release of a tap under way; true when it did (the frame's hand is taken).
    /// Called once a frame, first thing in the hook.
    bool step();

  private:
    Input& input_;
    bool down_ = false;
    Vec2 at_{};
};

}  // namespace engine
