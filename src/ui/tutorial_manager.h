#pragma once
// The first-launch tutorial: three practice flings, then one enemy to hit.

#include <functional>

#include "platform/scene/component.h"

namespace engine {
class Text;
}  // namespace engine

namespace tumbrix {

/// Runs the practice block and the closing sequence of the first launch.
class TutorialManager : public engine::Component {
  public:
    /// Flings the practice asks for.
    static constexpr int kPracticeFlings = 3;
    /// Game seconds the ball is held still after leaving the block.
    static constexpr float kFreezeSeconds = 0.3f;
    /// Game seconds between the tutorial kill and the menu.
    static constexpr float kCloseDelay = 1;

    /// The closed practice block around the ball.
    engine::ObjRef tutorialBlock;
    /// Where the ball is placed inside the block.
    engine::ObjRef onTutorialBlockPoint;
    /// Where the ball is placed after the practice; its x is the ball's start x.
    engine::ObjRef onTutorialAfterBlockPoint;
    /// Touch-and-hold hint.
    engine::ObjRef holdAnim;
    engine::ObjRef holdText;
    /// Aim-and-release hint.
    engine::ObjRef aimAnim;
    engine::ObjRef aimText;
    /// Flings still to do.
    engine::Ref<engine::Text> aimTextVal;
    /// Instruction to hit the enemy.
    engine::ObjRef hitTheEnemyText;
    /// The tutorial's enemy area, hidden until the practice is done.
    engine::ObjRef enemyArea;
    /// Kept for the scene; unused here.
    engine::ObjRef infoCanvas;
    /// The tutorial has been set up.
    bool initDone = false;
    /// The practice part is over.
    bool end = false;
    /// The closing sequence has started.
    bool tutorialFinished = false;
    /// Flings done in the practice block.
    int releaseCount = 0;

    /// Clears the practice-over flag.
    void start() override;
    /// Counts the practice flings.
    void update() override;
    /// Sets the tutorial up.
    void initTutorial();
    /// Starts the closing sequence once the tutorial enemy is killed.
    void checkTutorialEnd();
    /// Waits `time` seconds of game time, then runs `call`.
    engine::Routine WaitAndDo(float time, std::function<void()> call);

  private:
    /// Shows the flings left.
    void showFlingsLeft();
    /// Moves the ball out of the block, still, and shows the enemy.
    void endPractice();
    /// One second after the kill: back to the menu.
    engine::Routine closeTutorial();
};

}  // namespace tumbrix
