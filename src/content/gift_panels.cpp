// The gift panels after a level and the retry panel's two reward slots.

#include "content/gift_panels.h"

#include "content/hub_call.h"
#include "content/palette.h"
#include "core/global_variables.h"
#include "economy/gift_manager.h"
#include "economy/gift_open_action.h"
#include "platform/scene/game_object.h"
#include "platform/scene/scene.h"
#include "platform/widgets/button.h"
#include "platform/widgets/rect_transform.h"
#include "ui/game_button_manager.h"

namespace tumbrix::content {

using engine::ObjRef;
using engine::Vec2;

namespace {

// Leaves the gift sequence for the next level; hides both gift panels on the way.
std::function<void()> goOn() {
    return HubCall::manager<GiftManager>(&GlobalVariables::giftManager,
                                         [](GiftManager& g) { g.showAfterGiftPanel(0); });
}

// A wrapped present drawn from flat shapes.
ObjRef giftBox(GameContent& c, const std::string& name, ObjRef parent, Vec2 pos) {
    ObjRef box = c.ui.rect(name, parent, pos, {340, 320});
    c.ui.gradient(c.ui.rect("box", box, {0, -40}, {300, 220}), "rounded", Palette::orangeTop,
                  Palette::orangeBottom, 28);
    c.ui.gradient(c.ui.rect("lid", box, {0, 90}, {340, 80}), "rounded", Palette::goldTop,
                  Palette::orangeBottom, 22);
    c.ui.shape("ribbon", box, {0, -10}, {54, 300}, "rect", Palette::pink);
    c.ui.shape("bowL", box, {-54, 146}, {108, 72}, "heart", Palette::pink);
    c.ui.shape("bowR", box, {54, 146}, {108, 72}, "heart", Palette::pink);
    return box;
}

// The panel pops its card's pieces in each time it opens.
void popIn(ObjRef panel, std::vector<ObjRef> pieces) {
    panel->addComponent<GiftOpenAction>()->appearAnimationObjects = std::move(pieces);
}

ObjRef iconTemplate(GameContent& c, const std::string& name, BoosterIcon kind) {
    ObjRef t = c.scene.createTemplate(name);
    t->addComponent<engine::RectTransform>()->place({0.5f, 0.5f}, {0.5f, 0.5f}, {0, 0}, {180, 180});
    boosterIcon(c.ui, "icon", t, {0, 0}, 180, kind);
    return t;
}

}  // namespace

ObjRef buildGiftPanel(GameContent& c) {
    ObjRef card;
    ObjRef panel = c.ui.modal("giftPanel", c.popupCanvas, "GIFT", {920, 1200},
                              ButtonStyle::orange(), &card, {0, 40});
    ObjRef box = giftBox(c, "gift", card, {0, 300});
    ObjRef text = c.ui.label("text", card, "A shield for the next level!", 58, {0, 60}, {800, 90},
                             Palette::textSoft);
    ObjRef shield = boosterIcon(c.ui, "shield", card, {0, -80}, 150, BoosterIcon::Shield);
    ObjRef claim =
        c.ui.button("claim", card, "GET IT", {0, -270}, {600, 170}, ButtonStyle::green(),
                    HubCall::buttons([](GameButtonManager& g) { g.showShieldNextLevel(); }), 80);
    c.ui.videoBadge("ad", claim, {220, 6}, 64);
    c.ui.button("lose", card, "No, thanks", {0, -460}, {460, 130}, ButtonStyle::grey(), goOn(), 56);
    popIn(panel, {box, text, shield, claim});
    panel->setActive(false);
    return panel;
}

ObjRef buildAfterGiftPanel(GameContent& c) {
    ObjRef card;
    ObjRef panel = c.ui.modal("afterGiftPanel", c.popupCanvas, "GIFT OPENED", {900, 1050},
                              ButtonStyle::green(), &card, {0, 40});
    ObjRef shield = boosterIcon(c.ui, "shield", card, {0, 230}, 260, BoosterIcon::Shield);
    ObjRef text = c.ui.label("text", card, "Your shield waits in the next level.", 54, {0, -10},
                             {800, 90}, Palette::textSoft);
    ObjRef next = c.ui.button("continue", card, "CONTINUE", {0, -250}, {600, 170},
                              ButtonStyle::green(), goOn(), 80);
    popIn(panel, {shield, text, next});
    panel->setActive(false);
    return panel;
}

ObjRef buildRewardSlot(GameContent& c, const std::string& name, ObjRef parent, Vec2 pos) {
    const Vec2 size{360, 380};
    // The face and caption are the button's own children; the icon container sits above
    // them, so emptying it on a refill never takes the button apart.
    ObjRef slot = c.ui.button(name, parent, "", pos, size, ButtonStyle::purple(), nullptr);
    c.ui.rect("item", slot, {0, 40}, {180, 180});
    c.ui.stretched("thearea", slot);
    c.ui.videoBadge("ad", slot, {0, -120}, 70);
    return slot;
}

RewardIconTemplates buildRewardIconTemplates(GameContent& c) {
    return {
        iconTemplate(c, "shieldIcon", BoosterIcon::Shield),
        iconTemplate(c, "spearIcon", BoosterIcon::Spear),
        iconTemplate(c, "twSpearIcon", BoosterIcon::TwinSpear),
        iconTemplate(c, "twKniveIcon", BoosterIcon::TwinKnife),
        iconTemplate(c, "mustaIcon", BoosterIcon::Musta),
        iconTemplate(c, "protectorIcon", BoosterIcon::Protector),
        iconTemplate(c, "protector2Icon", BoosterIcon::Protector2),
    };
}

}  // namespace tumbrix::content
