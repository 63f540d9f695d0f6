#pragma once
// Plays the game through its own input: flings at enemies and answers every panel the way a
// player who watches no ads would.

#include <cstdint>
#include <functional>
#include <string>

#include "platform/math.h"

namespace engine {
class Scene;
}

namespace tumbrix {

class GlobalVariables;

/// One finished (or failed) level as the autopilot saw it.
struct LevelResult {
    int level = 0;
    std::string result;  // "cleared", "died" or "timeout"
    double gameSeconds = 0;
    int score = 0;
    int gold = 0;
    uint64_t frames = 0;
};

/// Drives the scene from its frame hook; stops the scene after `levels` results.
class Autopilot {
  public:
    Autopilot(engine::Scene& scene, int levels, std::function<void(const LevelResult&)> report);
    /// Installs the frame hook.
    void attach();
    /// Called at the start of every frame.
    void frame();
    int levelsPlayed() const { return played_; }
    /// Called when the autopilot sees a level begin (its number).
    std::function<void(int level)> onLevelStart;
    bool done() const { return played_ >= levels_; }

    /// Game seconds after which a level counts as stuck.
    static constexpr double kLevelTimeout = 240;

  private:
    enum class Hand { Idle, Dragging, Holding };

    void trackLevel(GlobalVariables& hub);
    void finishLevel(GlobalVariables& hub, const char* result);
    bool answerPanels();
    bool pickBooster();
    void play(GlobalVariables& hub);
    bool ballReady(GlobalVariables& hub) const;
    engine::Vec2 aimDirection(GlobalVariables& hub) const;
    engine::Vec2 ballOnScreen(GlobalVariables& hub) const;

    engine::Scene& scene_;
    int levels_;
    std::function<void(const LevelResult&)> report_;
    int played_ = 0;

    // Level tracking.
    bool inLevel_ = false;
    int lastState_ = -1;
    int level_ = 0;
    double levelStart_ = 0;
    uint64_t levelStartFrame_ = 0;

    // The pointer.
    Hand hand_ = Hand::Idle;
    int handFrames_ = 0;
    engine::Vec2 pressAt_{};
    engine::Vec2 dragTo_{};
    double lastRelease_ = -10;
    double lastClick_ = -10;
    uint64_t nextPanelLook_ = 0;
};

}  // namespace tumbrix
