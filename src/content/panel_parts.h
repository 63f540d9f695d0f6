#pragma once
// Pieces shared by the dialog screens.

#include <functional>
#include <string>
#include <vector>

#include "content/game_content.h"

namespace tumbrix::content {

/// The round "X" at the top right corner of a card of `cardSize`.
engine::ObjRef closeButton(GameContent& c, engine::ObjRef card, engine::Vec2 cardSize,
                           std::function<void()> onClick);
/// A small toast card with one line of text (for "not enough" notices).
struct ToastDef {
    std::string name{};
    std::string text{};
    ButtonStyle accent{ButtonStyle::red()};
};

/// A toast on `parent`, hidden.
engine::ObjRef toast(GameContent& c, engine::ObjRef parent, const ToastDef& def);
/// A UI template of a toast (copied in by code).
engine::ObjRef toastTemplate(GameContent& c, const ToastDef& def);
/// A soft halo behind a prize picture.
engine::ObjRef prizeGlow(GameContent& c, engine::ObjRef parent, engine::Vec2 pos, float diameter);
/// Makes `button` of a level-complete `panel` pay the level's gold and go on through the gift
/// sequence. It hides while that runs, and so do the panel's other reward buttons `others`
/// (no second payment meanwhile); the panel shows them all again each time it opens.
void continueThroughGifts(engine::ObjRef panel, engine::ObjRef button,
                          std::vector<engine::ObjRef> others = {});

}  // namespace tumbrix::content
