#pragma once
// The gift panels after a level and the retry panel's two reward slots.

#include <string>

#include "content/booster_icons.h"
#include "content/game_content.h"

namespace tumbrix::content {

/// The gift panel: a gift box and a shield for the next level for a video, or go on without
/// it. Pops its contents in when shown. Built hidden; it is GiftManager::giftPanel.
engine::ObjRef buildGiftPanel(GameContent& c);
/// The after-gift panel: the shield won, and a continue button that goes on to the next
/// level. Pops its contents in when shown. Built hidden; it is GiftManager::afterGiftPanel.
engine::ObjRef buildAfterGiftPanel(GameContent& c);

/// One reward slot of the retry panel at `pos` in `parent`. The slot itself is the button
/// (RewardButtonManager::area1Button / area2Button is its Button); its child "item" marks
/// where the icon goes and its size, and its child "thearea" is the empty icon container.
engine::ObjRef buildRewardSlot(GameContent& c, const std::string& name, engine::ObjRef parent,
                               engine::Vec2 pos);

/// The icon templates the reward slots copy in, one per reward choice.
struct RewardIconTemplates {
    engine::ObjRef shield;
    engine::ObjRef spear;
    engine::ObjRef twSpear;
    engine::ObjRef twKnive;
    engine::ObjRef musta;
    engine::ObjRef protector;
    engine::ObjRef protector2;
};
/// Makes the seven icon templates (RewardButtonManager's shieldPrefab … protector2).
RewardIconTemplates buildRewardIconTemplates(GameContent& c);

}  // namespace tumbrix::content
