#pragma once
// Icons of the booster kinds, drawn from flat shapes.

#include <string>

#include "content/ui_builder.h"

namespace tumbrix::content {

/// The booster kinds with an icon of their own.
enum class BoosterIcon { Spear, TwinSpear, TwinKnife, Musta, Protector, Protector2, Shield };

/// A booster's icon: a round badge `size` across with the kind's symbol on it.
struct BoosterIconDef {
    std::string name{};
    engine::Vec2 pos{};
    float size = 0;
    BoosterIcon kind = BoosterIcon::Spear;
};

engine::ObjRef boosterIcon(UiBuilder& ui, engine::ObjRef parent, const BoosterIconDef& def);

}  // namespace tumbrix::content
