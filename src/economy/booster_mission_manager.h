#pragma once
// Booster missions: play a number of levels to earn booster levels.

#include "platform/scene/component.h"

namespace engine {
class Slider;
class Store;
class Text;
}  // namespace engine

namespace tumbrix {

/// Runs the mission bought with gold and its three progress displays.
class BoosterMissionManager : public engine::Component {
  public:
    /// Levels counted toward the mission.
    int boosterLevel = 1;
    /// Levels the mission asks for.
    int currentBoosterAchievemnt = 30;
    /// Booster kind id of the reward.
    int currentBoosterRewardType = 1;
    /// Booster levels the reward would give.
    int currentBoosterRewardLevel = 10;
    /// 1 while a mission runs.
    int missionActive = 0;
    bool boosterLevelReached = false;
    engine::ObjRef lockedArea1;
    engine::ObjRef lockedArea2;
    engine::ObjRef lockedArea3;
    engine::ObjRef missionArea1;
    engine::ObjRef missionArea2;
    engine::ObjRef missionArea3;
    engine::Ref<engine::Slider> boosterProgressSlider1;
    engine::Ref<engine::Slider> boosterProgressSlider2;
    engine::Ref<engine::Slider> boosterProgressSlider3;
    engine::Ref<engine::Text> boosterProgressText1;
    engine::Ref<engine::Text> boosterProgressText2;
    engine::Ref<engine::Text> boosterProgressText3;

    /// Reads the stored mission values, a running mission with them.
    void start() override;
    /// Buys a mission with gold from a locked display.
    void unlockMission(engine::ObjRef button);
    /// Starts a new mission.
    void activateMission();
    /// Locks the displays and ends the mission.
    void lockMission();
    /// Shows the displays for the mission state.
    void initMissionArea();
    /// Puts the reward booster's icon into the displays.
    void setMissionImg();
    /// Counts one cleared level toward the running mission and pays it at the goal.
    void applyBoosterLevel();
    /// Shows the mission progress.
    void checkBoosterProgress();
    /// Writes the mission progress texts.
    void updateBooserProgressTexts();
    /// Has no effect.
    void activateCurrentBooster();

  private:
    engine::Store& store() const;
    /// Grants the reward booster levels and ends the mission.
    void payMission();
    void notEnoughGold(const engine::ObjRef& button);
};

}  // namespace tumbrix
