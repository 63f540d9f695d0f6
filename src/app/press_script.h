#pragma once
// Presses named buttons in turn, as a player would, for screenshots of screens deep in the
// game.

#include <string>
#include <vector>

#include "platform/input/finger.h"
#include "platform/scene/obj_ref.h"

namespace engine {
class Scene;
}  // namespace engine

namespace tumbrix {

/// Taps each named button where it is drawn once a press there reaches it, waiting a few
/// frames between taps so the screen it opens can settle. A button that does not show (or
/// stays under something else) for kGiveUpFrames is skipped, so the presses after it still
/// happen; missed() names it. A name may also be a text field (the tap focuses it), and an
/// entry kTypePrefix + TEXT types TEXT on the keyboard into the focused field.
class PressScript {
  public:
    static constexpr int kSettleFrames = 30;
    static constexpr int kGiveUpFrames = 600;
    static constexpr const char* kTypePrefix = "type:";

    PressScript(engine::Scene& scene, std::vector<std::string> names);
    /// Installs the frame hook.
    void attach();
    void frame();
    bool done() const { return next_ >= names_.size(); }
    /// The names given up on, then those the run ended before reaching, in order.
    std::vector<std::string> missed() const;

  private:
    engine::ObjRef widget(const std::string& name) const;

    engine::Scene& scene_;
    std::vector<std::string> names_;
    std::vector<std::string> skipped_;
    engine::Finger finger_;
    size_t next_ = 0;
    int wait_ = kSettleFrames;
    int waited_ = 0;
};

}  // namespace tumbrix
