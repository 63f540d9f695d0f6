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
/// screen it opens can settle.
class PressScript {
  public:
    PressScript(engine::Scene& scene, std::vector<std::string> names);
    /// Installs the frame hook.
    void attach();
    void frame();
    bool done() const { return next_ >= names_.size(); }

  private:
    static constexpr int kSettleFrames = 30;
    engine::Scene& scene_;
    std::vector<std::string> names_;
    size_t next_ = 0;
    int wait_ = kSettleFrames;
};

}  // namespace tumbrix
