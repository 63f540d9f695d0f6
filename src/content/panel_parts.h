#pragma once
// Pieces shared by the dialog screens.

#include <functional>
#include <string>

#include "content/game_content.h"

namespace tumbrix::content {

/// The round "X" at the top right corner of a card of `cardSize`.
engine::ObjRef closeButton(GameContent& c, engine::ObjRef card, engine::Vec2 cardSize,
                           std::function<void()> onClick);
/// A small toast card with one line of text, hidden (for "not enough" notices).
engine::ObjRef toast(GameContent& c, const std::string& name, engine::ObjRef parent,
                     const std::string& text, const ButtonStyle& accent);
/// A UI template of a toast (copied in by code).
engine::ObjRef toastTemplate(GameContent& c, const std::string& name, const std::string& text,
                             const ButtonStyle& accent);

}  // namespace tumbrix::content
