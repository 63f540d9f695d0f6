#include "economy/booster.h"

namespace tumbrix {

void Booster::init() {}

void Booster::select() {}

void Booster::deSelect() {}

void Booster::activate() {}

void Booster::deActivate() {}

void Booster::applyLevelUsage() {}

void Booster::applyPaidLevels() {}

void Booster::applyPaidLevels(int) {}

void Booster::setLevelUsage(int) {}

void Booster::refreshLevelUsage() {}

void Booster::save() {}

}  // namespace tumbrix
