#pragma once
// Icons of the booster kinds, drawn from flat shapes.

#include <string>

#include "content/ui_builder.h"

namespace tumbrix::content {

/// The booster kinds with an icon of their own.
enum class BoosterIcon { Spear, TwinSpear, TwinKnife, Musta, Protector, Protector2, Shield };

/// Draws a booster's icon: a round badge of `diameter` with the kind's symbol on it.
engine::ObjRef boosterIcon(UiBuilder& ui, const std::string& name, engine::ObjRef parent,
                           engine::Vec2 pos, float diameter, BoosterIcon kind);

}  // namespace tumbrix::content
