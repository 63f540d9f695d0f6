#pragma once
// Presses named buttons in turn, as a player would, for screenshots of screens deep in the
// game.

#include <string>
#include <vector>

namespace engine {
class Scene;
}  // namespace engine

namespace tumbrix {

/// Clicks each named button once it is shown, waiting a few frames between clicks so the
/// screen it opens can settle. A button that does not show within kGiveUpFrames is skipped, so
/// the presses after it still happen; missed() names it.
class PressScript {
  public:
    static constexpr int kSettleFrames = 30;
    static constexpr int kGiveUpFrames = 600;

    PressScript(engine::Scene& scene, std::vector<std::string> names);
    /// Installs the frame hook.
    void attach();
    void frame();
    bool done() const { return next_ >= names_.size(); }
    /// The names given up on, then those the run ended before reaching, in order.
    std::vector<std::string> missed() const;

  private:
    engine::Scene& scene_;
    std::vector<std::string> names_;
    std::vector<std::string> skipped_;
    size_t next_ = 0;
    int wait_ = kSettleFrames;
    int waited_ = 0;
};

}  // namespace tumbrix
