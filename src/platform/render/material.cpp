/*
 * Stores colours and floats in two separate lists searched by name from the front; a setter
 * overwrites a match and appends otherwise, so a name occurs at most once per list.
 */
#include "platform/render/material.h"

namespace engine {

void Material::setColor(std::string_view name, Color c) {
    for (auto& [k, v] : colors_)
        if (k == name) {
            v = c;
            return;
        }
    colors_.emplace_back(std::string(name), c);
}

Color Material::getColor(std::string_view name) const {
    for (const auto& [k, v] : colors_)
        if (k == name) return v;
    return Color::white();
}

void Material::setFloat(std::string_view name, float value) {
    for (auto& [k, v] : floats_)
        if (k == name) {
            v = value;
            return;
        }
    floats_.emplace_back(std::string(name), value);
}

float Material::getFloat(std::string_view name) const {
    for (const auto& [k, v] : floats_)
        if (k == name) return v;
    return 0;
}

// Tells a property that was set to white or 0 from one that is absent, which the getters report
// alike.
bool Material::hasProperty(std::string_view name) const {
    for (const auto& kv : colors_)
        if (kv.first == name) return true;
    for (const auto& kv : floats_)
        if (kv.first == name) return true;
    return false;
}

void Material::clear() {
    colors_.clear();
    floats_.clear();
}

}  // namespace engine
