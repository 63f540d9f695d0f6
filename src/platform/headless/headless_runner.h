#pragma once
// Ticks a scene with a fixed frame time and no display: tests, benchmarks, autoplay.

#include <functional>
#include <string>

#include "platform/base/math.h"
#include "platform/scene/obj_ref.h"

namespace engine {

class Scene;

/// Drives a scene frame by frame at a simulated frame rate; every clock follows the frames.
class HeadlessRunner {
  public:
    explicit HeadlessRunner(Scene& scene, double frameSeconds = 1.0 / 60.0);

    double frameSeconds() const { return frame_; }
    /// Runs `n` frames.
    void frames(int n);
    /// Runs frames until `seconds` of real (unscaled) time have passed.
    void seconds(double seconds);
    /// Runs frames until `done` holds or `maxFrames` pass; true when it held.
    bool until(const std::function<bool()>& done, int maxFrames = 60 * 60);

    // A scripted primary pointer, in reference pixels (origin bottom-left).
    /// Presses at `p` and runs one frame.
    void press(Vec2 p);
    /// Moves the held pointer to `p` in `steps` frames.
    void drag(Vec2 to, int steps = 1);
    /// Releases where the pointer is and runs one frame.
    void release();
    /// Press, hold for `holdFrames`, release at the same place.
    void tap(Vec2 p, int holdFrames = 1);
    /// Taps the centre of `widget` as a finger would (once it has come to rest), through the UI's
    /// hit testing; true when its button clicked (or its field took focus, its slider or scroll
    /// view the press). False, with what the press landed on in `why`, when the press reaches
    /// something else: then nothing is pressed at all.
    bool tapWidget(const ObjRef& widget, std::string& why);
    Vec2 pointer() const { return pointer_; }
    void backKey();

  private:
    /// Frames a tap waits at most for its widget to stop moving.
    static constexpr int kSettleFrames = 120;
    bool animating(const ObjRef& widget);
    void settle(const ObjRef& widget);

    Scene& scene_;
    double frame_;
    Vec2 pointer_{};
};

}  // namespace engine
