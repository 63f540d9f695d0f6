#pragma once
// Collectable sets: item drops from killed enemies, pick-ups and the set reward.

#include <vector>

#include "levels/collectable.h"
#include "platform/routine/routine.h"
#include "platform/routine/time.h"
#include "platform/scene/component.h"

namespace tumbrix {

/// Drops items of the open set and rewards completed sets.
class CollectableManager : public engine::Component {
  public:
    /// The four sets in order: egg, key, nal, star.
    std::vector<Collectable> collectables;
    /// Index of the open set; 4 when every set is complete.
    int currentIndex = 0;
    /// A set was completed since the last reward check.
    bool collectionFinished = false;
    /// A drop is allowed.
    bool generateable = false;
    /// Seconds left before drops are allowed.
    int generateableCountdown = 15;
    engine::RoutineHandle genCR;
    /// Real time of the last drop.
    engine::WallTime generateTime{};
    engine::ObjRef collectEffect;
    /// Collection effect of the level-end gift pack.
    engine::ObjRef collectEffect2;
    engine::ObjRef collectRewardPanel;
    engine::ObjRef collectRewardEgg;
    engine::ObjRef collectRewardKey;
    engine::ObjRef collectRewardNal;
    engine::ObjRef collectRewardStar;

    /// Loads every set and refreshes the collection display.
    void init();
    /// Restarts the countdown until drops are allowed.
    void startGenerateableProcess();
    /// May drop an item where an enemy died.
    void generateItem(engine::ObjRef destroyed);
    /// Collects a dropped item.
    void collectItem(engine::ObjRef item);
    /// Shows the reward panel when a set was completed.
    void checkCompletedAction();
    /// Pays the set reward and closes the panel.
    void claimReward();

  private:
    /// Counts `generateableCountdown` down a second at a time, then allows drops.
    engine::Routine countdown();
};

}  // namespace tumbrix
