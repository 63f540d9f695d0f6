#include "levels/collectable.h"

namespace tumbrix {

void Collectable::loadData() {}

void Collectable::setText() {}

std::string Collectable::getCollectedIndex() {
    return {};
}

}  // namespace tumbrix
