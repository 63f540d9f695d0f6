#include "levels/color_manager.h"

namespace tumbrix {

engine::Color ColorManager::getStart() {
    return {};
}

engine::Color ColorManager::getColor1() {
    return {};
}

engine::Color ColorManager::getColor2() {
    return {};
}

engine::Color ColorManager::getColor3() {
    return {};
}

engine::Color ColorManager::getColor4() {
    return {};
}

ColorTemplate ColorManager::getLevelColor() {
    return {};
}

void ColorManager::setGradient(engine::Material&, engine::Color, engine::Color) {}

}  // namespace tumbrix
