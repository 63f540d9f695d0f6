/*
 * Keeps a booster's stock in memory and writes it to the store through save() after a grant, a
 * spend or a direct set; refreshLevelUsage() changes memory alone. The pick goes to the store
 * under a key of its own. Without a store the object still works, but its stock starts at 0 and
 * nothing outlives it.
 */
#include "economy/booster.h"

#include "platform/base/log.h"
#include "platform/scene/game_object.h"
#include "platform/store/store.h"

namespace tumbrix {

Booster::Booster(engine::ObjRef prefab_, engine::ObjRef ingamePrefab_, int id_, std::string name_,
                 int paidLevels_, engine::Store* store)
    : prefab(prefab_),
      ingamePrefab(ingamePrefab_),
      id(id_),
      name(std::move(name_)),
      paidLevels(paidLevels_),
      key("paid-" + name),
      keySelected("paid-" + name + "-slct"),
      store_(store) {
    // Runs in the constructor body because init() reads the stock through key and store_, which
    // must be set by then.
    init();
}

void Booster::init() {
    remainedLevels = store_ ? store_->getInt(key, 0) : 0;
    // The pick is written but never read back: every start begins with the armor choice.
    selected = 0;
}

void Booster::select() {
    selected = 1;
    storeSelected();
}

void Booster::deSelect() {
    selected = 0;
    storeSelected();
}

void Booster::activate() {
    if (ingamePrefab) ingamePrefab->setActive(true);
}

void Booster::deActivate() {
    if (ingamePrefab) ingamePrefab->setActive(false);
}

void Booster::applyLevelUsage() {
    // Counts on the caller for a stock above 0, since nothing here stops at zero.
    remainedLevels -= 1;
    save();
    engine::log("LevelUsage Applied: " + std::to_string(remainedLevels));
}

void Booster::applyPaidLevels() {
    applyPaidLevels(paidLevels);
}

void Booster::applyPaidLevels(int val) {
    remainedLevels += val;
    save();
}

void Booster::setLevelUsage(int val) {
    remainedLevels = val;
    save();
}

void Booster::refreshLevelUsage() {
    remainedLevels = paidLevels;
}

void Booster::save() {
    if (store_) store_->setInt(key, remainedLevels);
}

void Booster::storeSelected() {
    if (store_) store_->setInt(keySelected, selected);
}

}  // namespace tumbrix
