#pragma once
// Level score, the running total, the time bonus and the floating score texts.

#include "platform/scene/component.h"

namespace engine {
class Text;
}  // namespace engine

namespace tumbrix {

/// Awards hit and kill scores and keeps the score labels and the time bonus.
class ScoreManager : public engine::Component {
  public:
    /// The bonus every level starts from.
    static constexpr int kBonusStart = 700;
    /// What a second of play costs.
    static constexpr int kBonusStep = 10;

    /// In-game time bonus.
    engine::Ref<engine::Text> bonusText;
    /// The bonus on the level-end panel.
    engine::Ref<engine::Text> bonusTextEndLevel;
    /// Current level score.
    engine::Ref<engine::Text> scoreText;
    /// Stored total score.
    engine::Ref<engine::Text> hiScoreText;
    /// Score of a hit that does not kill an ordinary enemy.
    int enemyHitScore = 0;
    /// Score of killing an ordinary enemy or a target.
    int enemyKillScore = 0;
    /// Score of a hit that does not kill a boss.
    int bossHitScore = 0;
    /// Score of killing a boss.
    int bossKillScore = 0;
    /// Floating-text template (its child 0's child 0 carries the label); it removes itself.
    engine::ObjRef scoreAnim;
    /// Current time bonus.
    int bonus = 100;
    /// The running bonus countdown.
    engine::RoutineHandle bonusCrt;

    /// Scores a hit that does not kill an enemy.
    void applyEnemyHitScore(engine::Vec3 hitPoint);
    /// Scores killing an enemy or a target.
    void applyEnemyKillScore(engine::Vec3 hitPoint);
    /// Scores a hit that does not kill a boss.
    void applyBossHitScore(engine::Vec3 hitPoint);
    /// Scores killing a boss.
    void applyBossKillScore(engine::Vec3 hitPoint);
    /// Adds to the level score.
    void increaseScore(int amount);
    /// Zeroes the level score.
    void resetScore();
    /// Shows the level score.
    void refreshScoreText();
    /// Shows the stored total.
    void refreshHiScoreText();
    /// Restarts the time bonus from 700.
    void refreshAndStartBonusTimer();
    /// Stops the time bonus countdown.
    void stopBonusTimer();
    /// Shows the bonus on both labels.
    void setBonusText();
    /// Adds a finished level's score to the stored total and sends it.
    void addAndupdateHiScore(int score);
    /// Best-score variant of the total, for a control.
    void checkIfHiScore2();
    /// The countdown: 10 off per real second while a level is played, never below 0.
    engine::Routine bonusCountdown();

  private:
    /// The newest floating text, which hits close by in the next moments add their points to
    /// rather than piling texts on one another.
    struct FloatingTotal {
        engine::ObjRef text;
        engine::Vec3 at;
        double since = 0;
        int points = 0;
        bool tripled = false;
    };
    FloatingTotal floatingTotal;

    /// Floating "+points" at the hit, then the points (tripled in aggression mode).
    void award(engine::Vec3 hitPoint, int points);
    /// Shows `points` at the hit: on the newest floating text when it is close and young, else
    /// on a new one.
    void showFloating(engine::Vec3 hitPoint, int points, bool tripled);
    void sendHiScore(int total);
};

}  // namespace tumbrix
