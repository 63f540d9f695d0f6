#pragma once
// Plays the game through its own input the way a skilled player does: flings that the aim
// planner weighed against bullets and spikes, and the panels answered with what the game
// offers (boosters in stock, upgrades and fuel bought with gold, the shield retry, videos).
// It only moves the pointer and presses buttons; it never writes the game's state.

#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "platform/base/math.h"
#include "platform/input/finger.h"
#include "platform/scene/obj_ref.h"

namespace engine {
class Scene;
}

namespace tumbrix {

class GlobalVariables;
class AimPlanner;

/// One try at a level (cleared, or the one that ended it otherwise) as the autopilot saw it.
struct LevelResult {
    int level = 0;
    std::string result;  // "cleared", "died" or "timeout"
    int attempt = 1;     // 1 for the first try at this level
    double gameSeconds = 0;
    int score = 0;
    int gold = 0;
    uint64_t frames = 0;
    std::string booster;  // the stock booster the try started with, "" for none
    std::string cause;    // what ended a failed try (the nearest threat seen at the end)
    // The stored record as the try ended.
    int timeBonus = 0;    // the time bonus left on the clock
    int boosterUses = 0;  // levels of boosters in stock as the try began
    int flags = 0;        // buildings knocked down so far
    int sets = 0;         // collectable sets completed so far
    int skins = 0;        // skins unlocked so far, the first one given aside
};

/// Gold that came in (amount above zero) or went out, with where from or what for, while
/// `level` was the last level begun.
struct GoldFlow {
    int level = 0;
    std::string what;  // "level end", "multiplier", "wheel", "gift", "sets", "videos",
                       // "failed try"; "armor", "fuel", "boosters", "skins", "missions", "other"
    int amount = 0;
};

/// Drives the scene from its frame hook; stops the scene once `levels` levels are cleared, or
/// when one level has taken kGiveUpTries tries.
class Autopilot {
  public:
    Autopilot(engine::Scene& scene, int levels, std::function<void(const LevelResult&)> report);
    ~Autopilot();
    /// Installs the frame hook.
    void attach();
    /// Called at the start of every frame.
    void frame();
    /// Tries finished so far.
    int levelsPlayed() const { return played_; }
    int levelsCleared() const { return cleared_; }
    /// Called when the autopilot sees a level begin (its number).
    std::function<void(int level)> onLevelStart;
    bool done() const { return cleared_ >= levels_ || stuck_; }
    /// A tap is down and waits for its release at the next frame().
    bool tapping() const { return finger_.busy(); }
    /// True when the run ended on a level it could not clear.
    bool stuck() const { return stuck_; }
    /// Every try, in order.
    const std::vector<LevelResult>& history() const { return history_; }
    /// Take the rewarded-video offers when they show (off: play as one who watches none).
    void setVideos(bool on);
    bool videos() const { return videos_; }
    /// Every change of the gold, in order.
    const std::vector<GoldFlow>& goldFlows() const { return goldFlows_; }
    /// Full-screen ads seen on screen: rewarded videos and interstitials.
    int videosSeen() const { return videosSeen_; }
    int interstitialsSeen() const { return interstitialsSeen_; }
    /// Presses made while a full-screen ad was on screen (none: it waits for the ad to go).

    /// Game seconds after which a level counts as stuck.
    static constexpr double kLevelTimeout = 240;
    /// Frames the autopilot goes on answering panels after the last level, to reach the next.
    static constexpr int kMoveOnFrames = 1200;
    /// Tries at one level after which the run gives up.
    static constexpr int kGiveUpTries = 12;

  private:
    enum class Hand { Idle, Dragging, Holding };

    void trackLevel(GlobalVariables& hub);
    void finishLevel(GlobalVariables& hub, const char* result);
    bool answerPanels();
    bool pressOnce(const char* name);
    bool click(const char* name);
    bool click(const engine::ObjRef& button);
    bool press(const engine::ObjRef& button);
    void closeFullScreenAd();
    bool pickBooster();
    bool offerVideo();
    bool pressVideo(const char* name, const char* gold);
    bool waitingForVideo() const;
    bool buyBooster(GlobalVariables& hub);
    bool wantsPack(GlobalVariables& hub);
    bool shopOpen(GlobalVariables& hub) const;
    bool takeInGameBooster(GlobalVariables& hub);
    bool adOnScreen();
    void watchGold(GlobalVariables& hub);
    void noteGold(GlobalVariables& hub, int delta);
    void play(GlobalVariables& hub);
    bool ballReady(GlobalVariables& hub) const;
    bool decide(GlobalVariables& hub);
    void startFling(GlobalVariables& hub, engine::Vec2 dir, float strength);
    engine::Vec2 ballOnScreen(GlobalVariables& hub) const;
    engine::Vec2 fieldSpot(engine::Vec2 ball) const;
    void calibrate(GlobalVariables& hub);
    std::string boosterInPlay(GlobalVariables& hub) const;
    bool canUpgrade(GlobalVariables& hub) const;
    bool needsFuel(GlobalVariables& hub) const;
    bool wantShop(GlobalVariables& hub) const;

    engine::Scene& scene_;
    int levels_;
    std::function<void(const LevelResult&)> report_;
    std::unique_ptr<AimPlanner> planner_;
    int played_ = 0;
    int cleared_ = 0;
    bool stuck_ = false;
    std::vector<LevelResult> history_;

    // Level tracking.
    bool inLevel_ = false;
    int lastState_ = -1;
    int level_ = 0;
    int tries_ = 0;  // finished tries at level_
    double levelStart_ = 0;
    uint64_t levelStartFrame_ = 0;
    std::string booster_;
    int stockAtStart_ = 0;  // levels of boosters in stock as the try began
    std::string threat_;    // nearest threat while the ball was last seen alive

    // The pointer.
    // Buttons are tapped with the finger, flings drawn by the hand.
    engine::Finger finger_;
    Hand hand_ = Hand::Idle;
    int handFrames_ = 0;
    engine::Vec2 pressAt_{};
    engine::Vec2 dragTo_{};
    double lastRelease_ = -10;
    double lastClick_ = -10;
    uint64_t nextPanelLook_ = 0;
    uint64_t nextThink_ = 0;
    int calmLooks_ = 0;  // looks at a flight that needed no help
    // Launch speed check: expected speed of the last fling, looked at once it is under way.
    float expectedSpeed_ = 0;
    uint64_t checkLaunchAt_ = 0;
    // Buttons pressed once per stay in the menus (purchases, videos), cleared when play resumes.
    std::map<std::string, int> pressed_;
    bool videos_ = true;
    // The last video offer taken: its button, where its gold goes, when it was pressed and
    // whether its video has shown since.
    std::string videoButton_;
    std::string videoGold_;
    double videoPressedAt_ = -10;
    bool videoSeen_ = false;
    bool overlayWasUp_ = false;
    int videosSeen_ = 0, interstitialsSeen_ = 0;
    int packsBought_ = 0;
    bool inGameBoosterTaken_ = false;
    // Gold: last seen, and what the last press pays or spends it for.
    int lastGold_ = -1;
    std::string pressGold_;
    bool levelEndPaid_ = false;
    std::vector<GoldFlow> goldFlows_;
    bool shopped_ = false;  // the area was visited from this try's start bar
    bool leaving_ = false;  // a stuck level is being left through the pause panel
    int afterLast_ = 0;     // frames since the last level was cleared
};

}  // namespace tumbrix
