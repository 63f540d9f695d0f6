#pragma once
// The gold balance and its label.

#include "platform/scene/component.h"

namespace engine {
class Text;
}  // namespace engine

namespace tumbrix {

/// Pays and takes gold and keeps the gold counter.
class GoldManager : public engine::Component {
  public:
    engine::Ref<engine::Text> goldText;
    /// Base gold of the level-end multiplier bar.
    int rewardAmount = 50;
    /// Gold the multiplier bar currently offers.
    int rewardAmountMultip = 50;

    /// Pays the level-end earning of the current character level.
    void increaseGold();
    /// Adds gold.
    void increaseGold(int amount);
    /// Takes gold; callers check the balance first.
    void decreaseGold(int amount);
    /// Shows the balance and refreshes the in-game fuel button.
    void refreshGoldText();
};

}  // namespace tumbrix
