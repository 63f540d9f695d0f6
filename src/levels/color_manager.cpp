#include "levels/color_manager.h"

#include "core/global_variables.h"
#include "core/perm_data.h"
#include "platform/render/material.h"

namespace tumbrix {
namespace {

// Themes are authored for their hue; every area is drawn fully opaque.
engine::Color opaque(engine::Color c) {
    return c.withAlpha(1);
}

}  // namespace

engine::Color ColorManager::getStart() {
    return opaque(getLevelColor().start);
}

engine::Color ColorManager::getColor1() {
    return opaque(getLevelColor().custom1);
}

engine::Color ColorManager::getColor2() {
    return opaque(getLevelColor().custom2);
}

engine::Color ColorManager::getColor3() {
    return opaque(getLevelColor().custom3);
}

engine::Color ColorManager::getColor4() {
    return opaque(getLevelColor().custom4);
}

ColorTemplate ColorManager::getLevelColor() {
    if (templates.empty()) return {};
    GlobalVariables* hub = GlobalVariables::instance;
    int saved = hub && hub->permData ? hub->permData->savedLevel : 1;
    int n = static_cast<int>(templates.size());
    // A record not loaded yet (saved level 0) still lands on a theme.
    long long index = ((static_cast<long long>(saved) - 1) % n + n) % n;
    return templates[static_cast<std::size_t>(index)];
}

void ColorManager::setGradient(engine::Material& material, engine::Color color1,
                               engine::Color color2) {
    material.setColor("_Color", color1);
    material.setColor("_Color2", color2);
}

}  // namespace tumbrix
