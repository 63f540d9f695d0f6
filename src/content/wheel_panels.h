#pragma once
// The spin wheels (menu, wheel-level and retry variants) and the level-end multiplier bar.

#include "content/game_content.h"
#include "platform/base/math.h"
#include "platform/scene/obj_ref.h"

namespace tumbrix::content {

/// Which prizes a wheel shows and how its SpinManager is set.
enum class WheelKind {
    Normal,   ///< Gold 100 to 500.
    Retry,    ///< A tenth of the gold, 500 on the jackpot; turns slower.
    Booster,  ///< Three booster segments (2x group) among the gold ones.
};

/// A wheel block centred `pos` away from the parent's centre, `diameter` across the wheel:
/// the turning "spinner" with eight segment objects (each with a trigger BoxCollider2D at the
/// rim), the fixed "pointer" above it, the prize row ("claimText", "goldIcon", "boosterText"),
/// the "claim" button and the "nofillAlert" popup. The block carries a SpinManager with all
/// of these assigned, including isRetry / v2 from `kind`.
engine::ObjRef buildWheel(UiBuilder& ui, engine::ObjRef parent, engine::Vec2 pos, float diameter,
                          WheelKind kind);

/// The menu's "mainSpinner" panel (hidden) with a normal wheel and a close button.
engine::ObjRef buildMenuSpinner(GameContent& c);

/// The level-complete panel of wheel levels (hidden): "levelCompPanel" with a normal wheel, or
/// with `boosterWheel` "levelCompPanel2" with the booster wheel; "No, thanks" pays the
/// level's gold and goes on through the gift sequence.
engine::ObjRef buildWheelLevelPanel(GameContent& c, bool boosterWheel);

/// The retry wheel block for the retry panel's card.
engine::ObjRef buildRetryWheel(GameContent& c, engine::ObjRef parent, engine::Vec2 pos);

/// The multiplier bar ("multiplierPanel"): seven segments 2x 3x 4x 5x 4x 3x 2x with box
/// colliders, the offered-gold pill, the move points, and the needle "cursor" that carries
/// the MultiplierManager (its rewardText2 and segments assigned). Its local scale is the one
/// the cursor waits on while the bar pops in.
engine::ObjRef buildMultiplierBar(UiBuilder& ui, engine::ObjRef parent, engine::Vec2 pos);

/// The multiply button ("multiplierButton"): asks for the video that pays the offer.
engine::ObjRef buildMultiplierButton(GameContent& c, engine::ObjRef parent, engine::Vec2 pos);

}  // namespace tumbrix::content
