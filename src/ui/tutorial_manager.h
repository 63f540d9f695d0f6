#pragma once
// The first-launch tutorial: three practice flings, then one enemy to hit.

#include <functional>

#include "platform/component.h"

namespace engine {
class Text;
}  // namespace engine

namespace tumbrix {

/// Runs the practice block and the closing sequence of the first launch.
class TutorialManager : public engine::Component {
  public:
    /// The closed practice block around the ball.
    engine::ObjRef tutorialBlock;
    /// Where the ball is placed inside the block.
    engine::ObjRef onTutorialBlockPoint;
    /// Where the ball is placed after the practice; its x is the ball's start x.
    engine::ObjRef onTutorialAfterBlockPoint;
    engine::ObjRef holdAnim;
    engine::ObjRef holdText;
    engine::ObjRef aimAnim;
    engine::ObjRef aimText;
    /// Flings still to do.
    engine::Ref<engine::Text> aimTextVal;
    engine::ObjRef hitTheEnemyText;
    /// The tutorial's enemy area, hidden until the practice is done.
    engine::ObjRef enemyArea;
    engine::ObjRef infoCanvas;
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
};

}  // namespace tumbrix
