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
using engine::Shape;
using engine::Vec2;

namespace {

// Leaves the gift sequence for the next level; hides both gift panels on the way.
std::function<void()> goOn() {
    // Uses HubCall::manager instead of HubCall::on because the handler takes an argument and on
    // accepts only handlers without any. The manager is looked up at click time, so the action can
    // be built before giftManager is set, and a click does nothing while it is unset.
    return HubCall::manager<GiftManager>(&GlobalVariables::giftManager,
                                         [](GiftManager& g) { g.showAfterGiftPanel(0); });
}

// A wrapped present drawn from flat shapes.
ObjRef giftBox(GameContent& c, const std::string& name, ObjRef parent, Vec2 pos) {
    // Parent of all the parts, so the present moves and scales as one piece when popIn gets it.
    ObjRef box = c.ui.rect(parent, {.name = name, .pos = pos, .size = {340, 320}});
    c.ui.gradient(c.ui.rect(box, {.name = "box", .pos = {0, -40}, .size = {300, 220}}),
                  Shape::RoundedRect, Palette::orangeTop, Palette::orangeBottom, 28);
    // The lid reaches down to y = 50 and the box up to 70, so they overlap by 20 and show no gap.
    // The ribbon comes after both in order to cross over them.
    c.ui.gradient(c.ui.rect(box, {.name = "lid", .pos = {0, 90}, .size = {340, 80}}),
                  Shape::RoundedRect, Palette::goldTop, Palette::orangeBottom, 22);
    c.ui.shape(box, {.name = "ribbon", .pos = {0, -10}, .size = {54, 300}, .color = Palette::pink});
    // The two bow halves are 108 wide and centred at -54 and 54, so they meet exactly at x = 0
    // above the ribbon.
    c.ui.shape(box, {.name = "bowL",
                     .pos = {-54, 146},
                     .size = {108, 72},
                     .shape = Shape::Heart,
                     .color = Palette::pink});
    c.ui.shape(box, {.name = "bowR",
                     .pos = {54, 146},
                     .size = {108, 72},
                     .shape = Shape::Heart,
                     .color = Palette::pink});
    return box;
}

// The panel pops its card's pieces in each time it opens.
void popIn(ObjRef panel, std::vector<ObjRef> pieces) {
    // The component sits on the panel, not on the card, because it is the panel that gets shown
    // and hidden. It takes over the list, so the pieces should belong to this same panel and live
    // as long as it does.
    panel->addComponent<GiftOpenAction>()->appearAnimationObjects = std::move(pieces);
}

// Makes a template outside any panel, to be copied later. It gets a centred rect of 180 by 180,
// the same size as the "item" child of a reward slot, with the picture in a child named "icon".
ObjRef iconTemplate(GameContent& c, const std::string& name, BoosterIcon kind) {
    ObjRef t = c.scene.createTemplate(name);
    t->addComponent<engine::RectTransform>()->place({0.5f, 0.5f}, {0.5f, 0.5f}, {0, 0}, {180, 180});
    boosterIcon(c.ui, t, {.name = "icon", .size = 180, .kind = kind});
    return t;
}

}  // namespace

// The modal call returns the outer panel and writes the inner card through its last argument.
// Contents are placed on the card, while the pop-in and the hidden state belong to the panel. The
// panel is only returned, so the caller has to store it.
ObjRef buildGiftPanel(GameContent& c) {
    ObjRef card;
    ObjRef panel = c.ui.modal(c.popupCanvas,
                              {.name = "giftPanel",
                               .title = "GIFT",
                               .cardSize = {920, 1200},
                               .cardPos = {0, 40},
                               .accent = ButtonStyle::orange()},
                              &card);
    ObjRef box = giftBox(c, "gift", card, {0, 300});
    ObjRef text = c.ui.label(card, {.name = "text",
                                    .pos = {0, 60},
                                    .size = {800, 90},
                                    .text = "A shield for the next level!",
                                    .fontSize = 58,
                                    .color = Palette::textSoft});
    ObjRef shield = boosterIcon(
        c.ui, card, {.name = "shield", .pos = {0, -80}, .size = 150, .kind = BoosterIcon::Shield});
    // Accepting goes to GameButtonManager, while declining goes straight to GiftManager through
    // goOn. The video badge is a child of this button and so follows it through the pop-in.
    ObjRef claim =
        c.ui.button(card, {.name = "claim",
                           .pos = {0, -270},
                           .size = {600, 170},
                           .caption = "GET IT",
                           .fontSize = 80,
                           .style = ButtonStyle::green(),
                           .onClick = HubCall::on(&GameButtonManager::showShieldNextLevel)});
    c.ui.videoBadge(claim, {.name = "ad", .pos = {220, 6}, .size = 64});
    c.ui.button(card, {.name = "lose",
                       .pos = {0, -460},
                       .size = {460, 130},
                       .caption = "No, thanks",
                       .fontSize = 56,
                       .style = ButtonStyle::grey(),
                       .onClick = goOn()});
    // The "No, thanks" button is left out of the list, so it takes no part in the pop-in.
    popIn(panel, {box, text, shield, claim});
    panel->setActive(false);
    return panel;
}

// Built the same way as the gift panel, but with a single way out: its button runs the same goOn
// action as declining the gift does, so both paths continue alike.
ObjRef buildAfterGiftPanel(GameContent& c) {
    ObjRef card;
    ObjRef panel = c.ui.modal(c.popupCanvas,
                              {.name = "afterGiftPanel",
                               .title = "GIFT OPENED",
                               .cardSize = {900, 1050},
                               .cardPos = {0, 40},
                               .accent = ButtonStyle::green()},
                              &card);
    ObjRef shield = boosterIcon(
        c.ui, card, {.name = "shield", .pos = {0, 230}, .size = 260, .kind = BoosterIcon::Shield});
    ObjRef text = c.ui.label(card, {.name = "text",
                                    .pos = {0, -10},
                                    .size = {800, 90},
                                    .text = "Your shield waits in the next level.",
                                    .fontSize = 54,
                                    .color = Palette::textSoft});
    ObjRef next = c.ui.button(card, {.name = "continue",
                                     .pos = {0, -250},
                                     .size = {600, 170},
                                     .caption = "CONTINUE",
                                     .fontSize = 80,
                                     .style = ButtonStyle::green(),
                                     .onClick = goOn()});
    // Here the button is in the list too, so all the contents placed on this card take part in the
    // pop-in.
    popIn(panel, {shield, text, next});
    panel->setActive(false);
    return panel;
}

// Builds the slot without a click action, so one has to be attached to the returned button
// elsewhere. The child names "item" and "thearea" are part of the contract with the code that
// fills the slot.
ObjRef buildRewardSlot(GameContent& c, const std::string& name, ObjRef parent, Vec2 pos) {
    const Vec2 size{360, 380};
    // The face and caption are the button's own children; the icon container sits above
    // them, so emptying it on a refill never takes the button apart.
    ObjRef slot = c.ui.button(
        parent, {.name = name, .pos = pos, .size = size, .style = ButtonStyle::purple()});
    // An empty marker with no image. It stays outside "thearea", so clearing the icons leaves the
    // marker in place. It spans y from -50 to 130, clear of the video badge, whose top is at -85.
    c.ui.rect(slot, {.name = "item", .pos = {0, 40}, .size = {180, 180}});
    c.ui.stretched("thearea", slot);
    c.ui.videoBadge(slot, {.name = "ad", .pos = {0, -120}, .size = 70});
    return slot;
}

// The values fill the struct by position, so their order must match the fields of
// RewardIconTemplates. All the fields have the same type: swapping two lines would still compile
// and give a reward the wrong picture.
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
