#pragma once
// One booster kind with its stock (in levels) and the player's pick.

#include <string>

#include "platform/scene/obj_ref.h"

namespace engine {
class Store;
}  // namespace engine

namespace tumbrix {

/// A booster kind ("spear", "twspear", "twinknive", "musta", "protector", "protector2").
struct Booster {
    /// Icon template put into a selection slot.
    engine::ObjRef prefab;
    /// Shown while the booster is active in a level.
    engine::ObjRef ingamePrefab;
    /// Kind id (2 … 7).
    int id = 0;
    /// 1 when picked for the coming level.
    int selected = 0;
    std::string name;
    /// Stock in levels; stored under `key`.
    int remainedLevels = 0;
    /// Pack size of the grants without an amount.
    int paidLevels = 10;
    /// "paid-" + name.
    std::string key;
    /// "paid-" + name + "-slct".
    std::string keySelected;

    Booster() = default;
    /// A kind whose stock lives in `store`; reads it at once.
    Booster(engine::ObjRef prefab, engine::ObjRef ingamePrefab, int id, std::string name,
            int paidLevels, engine::Store* store);

    /// Reads the stock from the stored settings and clears the pick.
    void init();
    /// Picks this booster for the coming level.
    void select();
    /// Drops the pick.
    void deSelect();
    /// Shows the in-game object.
    void activate();
    /// Hides the in-game object.
    void deActivate();
    /// Spends one level of stock.
    void applyLevelUsage();
    /// Adds a pack of `paidLevels` to the stock.
    void applyPaidLevels();
    /// Adds `val` levels to the stock.
    void applyPaidLevels(int val);
    /// Sets the stock to `val`.
    void setLevelUsage(int val);
    /// Sets the stock to one pack without storing it.
    void refreshLevelUsage();
    /// Stores the stock.
    void save();

  private:
    void storeSelected();
    engine::Store* store_ = nullptr;
};

}  // namespace tumbrix
