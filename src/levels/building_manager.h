#pragma once
// Building targets at the end of some levels, the flags they give and their reward panel.

#include <vector>

#include "levels/building.h"
#include "platform/routine/routine.h"
#include "platform/scene/component.h"

namespace engine {
class Store;
class Text;
}  // namespace engine

namespace tumbrix {

/// Chooses the levels that end with a building and runs its reward panel.
class BuildingManager : public engine::Component {
  public:
    std::vector<Building> buildings;
    /// Above this saved level buildings are chosen by period and at random.
    int randomLevelThreshold = 70;
    /// Above the threshold every multiple of this level gets a building.
    int randomLevelPeriod = 7;
    /// Flags earned; stored under "collectedFlags".
    int collectedFlags = 0;
    engine::ObjRef mainButton;
    engine::Ref<engine::Text> mainButtonText;
    /// Opened when a building breaks.
    engine::ObjRef rewardPanel;
    engine::ObjRef rewardPanel2;

    /// Shows the menu button when buildings are on and loads the flags.
    void init();
    /// Switches to the gift-pack building schedule.
    void initNew();
    /// Whether the coming level ends with a building.
    bool isProper();
    /// The building template for the coming level, or none.
    engine::ObjRef getProperBuilding();
    /// Opens the reward panel a second after the building broke.
    void showRewardPanel();
    /// Counts one more flag.
    void increaseFlag();
    /// Shows the flag count on the menu button.
    void setText();
    /// Closes the reward panel and ends the level.
    void claim();
    /// Declines the reward and ends the level.
    void loseGiftButton();
    /// Takes one free musta level and ends the level.
    void claimCastleBoosterFree();
    /// Asks for the video that pays three musta levels.
    void claimCastleBoosterAdsToWatch();
    /// Pays three musta levels after the video and ends the level.
    void claimCastleBoosterAdsReward();

  private:
    engine::Store* store() const;
    engine::Routine openRewardPanelLater();
    void closeRewardPanelAndEndLevel();
};

}  // namespace tumbrix
