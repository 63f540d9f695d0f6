// The panels after a cleared level: the ordinary level-complete panel with the reward
// multiplier and its skin and rank variants, the wheel-level panels, the restart panel, the
// level-end booster offers and the gift pack.

#include <cmath>
#include <string>
#include <vector>

#include "content/booster_icons.h"
#include "content/game_data.h"
#include "content/gift_panels.h"
#include "content/hub_call.h"
#include "content/on_open.h"
#include "content/palette.h"
#include "content/panel_parts.h"
#include "content/screens.h"
#include "content/skin_looks.h"
#include "content/wheel_panels.h"
#include "core/global_variables.h"
#include "economy/gift_manager.h"
#include "economy/gold_effecter.h"
#include "economy/score_manager.h"
#include "economy/skin_manager.h"
#include "economy/skin_process_manager.h"
#include "economy/upgrade_manager.h"
#include "levels/building_manager.h"
#include "levels/level_generator.h"
#include "online/rank_manager.h"
#include "platform/scene/game_object.h"
#include "platform/scene/scene.h"
#include "platform/widgets/image.h"
#include "platform/widgets/rect_transform.h"
#include "platform/widgets/slider.h"
#include "platform/widgets/text.h"
#include "ui/game_button_manager.h"

namespace tumbrix::content {

using engine::Color;
using engine::ObjRef;
using engine::Vec2;

namespace {

// Lays the row around `y`: the side stars sit 20 below it and the larger middle one 10 above. With
// y = 430 the centres are at 410, 440 and 410.
void stars(GameContent& c, ObjRef card, float y) {
    c.ui.star(card,
              {.name = "star1", .pos = {-200, y - 20}, .size = 150, .color = Palette::goldBottom});
    c.ui.star(card,
              {.name = "star2", .pos = {0, y + 10}, .size = 200, .color = Palette::goldBottom});
    c.ui.star(card,
              {.name = "star3", .pos = {200, y - 20}, .size = 150, .color = Palette::goldBottom});
}

// Coins that burst out over the panels when the level's gold is paid (shown by
// showlevelEndGold): child 0 is the centre they fly from, the later children the spots they fly
// to. A level-end panel clears the burst away when it opens.
// `coins` spots lie on an ellipse of half-width `radius` around `pos`.
struct GoldBurstDef {
    std::string name{};
    Vec2 pos{};
    float radius = 0;
    // Zero is harmless: the loop in goldBurst then never runs, so there is no division by it, and
    // the burst has a centre but no spots.
    int coins = 0;
};

// Builds the markers of a burst and no visible coins; the flying coin is the separate template
// made by goldCoin.
ObjRef goldBurst(GameContent& c, const GoldBurstDef& def) {
    const float radius = def.radius;
    const int coins = def.coins;
    ObjRef burst = c.ui.rect(c.popupCanvas,
                             {.name = def.name, .pos = def.pos, .size = {2 * radius, 2 * radius}});
    // Has to be made before the spots, since the centre is found as child 0.
    c.ui.rect(burst, {.name = "centerpoint", .size = {10, 10}});
    for (int i = 0; i < coins; ++i) {
        // Splits a full turn evenly. With 8 coins, i = 2 is a quarter turn, so at radius 300 that
        // spot lies at (0, 210): the height is squeezed to 0.7 of the width.
        float a = engine::kPi * 2 * float(i) / float(coins);
        c.ui.rect(burst, {.name = "spot" + std::to_string(i),
                          .pos = {radius * std::cos(a), radius * 0.7f * std::sin(a)},
                          .size = {10, 10}});
    }
    burst->addComponent<GoldEffecter>();
    // Stays hidden until gold is paid, and the caller has to keep the returned reference to show
    // it.
    burst->setActive(false);
    return burst;
}

// The coin that flies in a burst.
ObjRef goldCoin(GameContent& c, float size) {
    // This is a template to be copied for flying coins and not a coin on a panel, which is why it
    // is made through the scene and given no parent here.
    ObjRef t = c.scene.createTemplate("goldPrefab");
    t->addComponent<engine::RectTransform>()->place({0.5f, 0.5f}, {0.5f, 0.5f}, {0, 0},
                                                    {size, size});
    c.ui.coin(t, {.name = "coin", .size = size});
    return t;
}

// The level's gold: a coin and the amount. The label is named `labelName`.
ObjRef earnings(GameContent& c, ObjRef card, float y, const std::string& labelName) {
    // Returns the label and not the row, because the amount is what callers need to change later:
    // the ordinary panel gives the label to the hub, the skin and rank panels give it to
    // earningsOnOpen.
    ObjRef row = c.ui.rect(card, {.name = "earnings", .pos = {0, y}, .size = {640, 130}});
    c.ui.image(row, "rounded", Palette::well.withAlpha(0.9f), 60);
    c.ui.coin(row, {.name = "coin", .pos = {-220, 0}, .size = 100});
    // The "100" is a filler that stands until the real amount is written.
    return c.ui.label(row, {.name = labelName,
                            .pos = {60, 0},
                            .size = {420, 110},
                            .text = "100",
                            .fontSize = 80,
                            .color = Palette::goldTop});
}

// A panel whose earnings the hub does not write shows the level's gold when it opens.
void earningsOnOpen(ObjRef panel, ObjRef label) {
    // The amount is read when the action runs, not when the panel is built, because the panels are
    // built before there is a level result to show. The label is captured by value, so the action
    // does not depend on the builder's local variables.
    onOpen(panel).actions.push_back([label] {
        GlobalVariables* hub = GlobalVariables::instance;
        // Without a hub, an upgrade manager or a label the action does nothing, and the text keeps
        // its former value.
        if (!hub || !hub->upgradeManager || !label) return;
        if (auto* t = label->getComponent<engine::Text>())
            t->setText(std::to_string(hub->upgradeManager->getLevelEndEarn()));
    });
}

// The multiplier bar and its claim button. While the panel shows, its needle is the one the
// claim freezes.
struct MultiplierDef {
    float barY = 0;
    float buttonY = 0;
};

// Puts the bar and its button on the card and returns the button, so that the caller can pass it
// on or store it. The bar's needle is looked up by the name "cursor", which buildMultiplierBar has
// to give it.
ObjRef multiplier(GameContent& c, ObjRef panel, ObjRef card, const MultiplierDef& def) {
    ObjRef bar = buildMultiplierBar(c.ui, card, {0, def.barY});
    ObjRef cursor = bar->find("cursor");
    // More than one panel has a bar, but the button manager has a single `cursor` field. Setting
    // it at opening makes the claim act on the needle of the panel now on screen, not on that of a
    // hidden one.
    onOpen(panel).actions.push_back([cursor] {
        GlobalVariables* hub = GlobalVariables::instance;
        if (hub && hub->gameButtonManager) hub->gameButtonManager->cursor = cursor;
    });
    // Gives the manager a needle before any panel has opened. An existing one is kept, so a panel
    // built later does not take the field over until it opens.
    if (!c.buttons->cursor) c.buttons->cursor = cursor;
    return buildMultiplierButton(c, card, {0, def.buttonY});
}

// The button's definition has no click handler; the button, its panel and `others` go to
// continueThroughGifts, which does the wiring. `others` holds the multiplier's claim button on the
// panels that have one and is empty on the rank panel.
ObjRef continueButton(GameContent& c, ObjRef panel, ObjRef card, float y,
                      std::vector<ObjRef> others = {}) {
    ObjRef b = c.ui.button(card, {.name = "continue",
                                  .pos = {0, y},
                                  .size = {520, 140},
                                  .caption = "CONTINUE",
                                  .fontSize = 68,
                                  .style = ButtonStyle::blue()});
    continueThroughGifts(panel, b, std::move(others));
    return b;
}

// The shared frame of the three level-complete panels, which differ in name and height. The panel
// is the return value and the card comes back through `card`; parts belong on the card, while
// opening actions and visibility belong to the panel.
ObjRef levelComplete(GameContent& c, const std::string& name, ObjRef* card, float height) {
    return c.ui.modal(c.popupCanvas,
                      {.name = name,
                       .title = "LEVEL COMPLETE",
                       .cardSize = {920, height},
                       .cardPos = {0, 20},
                       .accent = ButtonStyle::orange()},
                      card);
}

// The ordinary panel: stars, gold, time bonus, the multiplier and continue.
ObjRef buildOrdinary(GameContent& c) {
    GlobalVariables& hub = *c.hub;
    ObjRef card;
    ObjRef panel = levelComplete(c, "levelCompPanel3", &card, 1400);
    stars(c, card, 430);
    // The hub writes this label itself, so earningsOnOpen is not used here as it is in the skin
    // and rank variants.
    hub.earnText = earnings(c, card, 250, "earnText");
    c.ui.label(card, {.name = "bonusCaption",
                      .pos = {-110, 140},
                      .size = {320, 70},
                      .text = "TIME BONUS",
                      .fontSize = 52,
                      .color = Palette::textSoft});
    ObjRef bonus = c.ui.label(card, {.name = "bonusText",
                                     .pos = {130, 140},
                                     .size = {200, 70},
                                     .text = "0",
                                     .fontSize = 56,
                                     .color = Palette::goldTop});
    // The score manager gets the Text component, so it can write the bonus without searching the
    // panel. The "0" stands until then.
    c.get<ScoreManager>().bonusTextEndLevel = bonus->getComponent<engine::Text>();

    // The hub keeps the claim button because the shield flows have to swap it for the shield
    // button, which sits at the same place, (0, -380).
    hub.goldButton = multiplier(c, panel, card, {.barY = -100, .buttonY = -380});
    // Offered by the shield flows in the multiplier's place.
    ObjRef shield =
        c.ui.button(card, {.name = "shieldButton",
                           .pos = {0, -380},
                           .size = {600, 160},
                           .caption = "SHIELD",
                           .fontSize = 72,
                           .style = ButtonStyle::blue(),
                           .onClick = HubCall::on(&GameButtonManager::showShieldNextLevel)});
    boosterIcon(c.ui, shield,
                {.name = "icon", .pos = {-220, 6}, .size = 110, .kind = BoosterIcon::Shield});
    c.ui.videoBadge(shield, {.name = "ad", .pos = {220, 6}, .size = 64});
    // Must start hidden: it would otherwise cover the multiplier's claim button, which has the
    // same position.
    shield->setActive(false);
    hub.shieldButton = shield;
    // Handed the multiplier's button but not the shield button, which the hub alone holds on to.
    continueButton(c, panel, card, -575, {hub.goldButton});
    panel->setActive(false);
    return panel;
}

// The skin variant: the way to the next skin under the gold, then the multiplier.
ObjRef buildSkinProgress(GameContent& c) {
    // Follows the ordinary panel's layout but on a taller card, 1560 against 1400, to make room
    // for the progress row between the gold and the multiplier.
    ObjRef card;
    ObjRef panel = levelComplete(c, "levelCompPanel3plus", &card, 1560);
    stars(c, card, 500);
    // The hub's `earnText` already points at the ordinary panel's label, so this label has to
    // fetch the amount for itself.
    earningsOnOpen(panel, earnings(c, card, 320, "amount"));
    // The progress part counts up from the progress before the level when it shows.
    ObjRef progress =
        c.ui.rect(card, {.name = "skinProgress", .pos = {0, 140}, .size = {840, 220}});
    c.ui.image(progress, "rounded", Palette::well.withAlpha(0.6f), 50);
    c.ui.label(progress, {.name = "skinTitle",
                          .pos = {-150, 50},
                          .size = {400, 80},
                          .text = "NEXT SKIN",
                          .fontSize = 56,
                          .color = Palette::textSoft});
    ObjRef percent = c.ui.label(progress, {.name = "percent",
                                           .pos = {200, 50},
                                           .size = {220, 80},
                                           .text = "%0",
                                           .fontSize = 64,
                                           .color = Palette::goldTop});
    engine::Slider* bar = c.ui.bar(progress, {.name = "skinSlider",
                                              .pos = {-80, -40},
                                              .size = {600, 64},
                                              .top = Palette::pink,
                                              .bottom = Palette::purpleBottom});
    ObjRef slot = c.ui.rect(progress, {.name = "nextSkin", .pos = {330, -10}, .size = {150, 150}});
    const auto& looks = c.data.skins;
    // One hidden picture per skin, stacked on the same spot and named by the skin's key. The
    // opening action below finds the right one by that name, so the slot should hold nothing but
    // these pictures.
    for (size_t i = 0; i < looks.size(); ++i)
        skinPicture(c, looks[i].key, slot, looks[i], {0, 0}, 130)->setActive(false);
    // The picture of the skin ahead.
    onOpen(panel).actions.push_back([slot] {
        GlobalVariables* hub = GlobalVariables::instance;
        // Asked anew at opening, since the nearest skin can change between levels. A missing hub
        // or skin manager is treated like having no skin ahead.
        SkinModel* next = hub && hub->skinManager ? hub->skinManager->getNearestSkin() : nullptr;
        for (int i = 0; i < slot->childCount(); ++i) {
            ObjRef pic = slot->child(i);
            // With a skin ahead, the picture whose name equals its key shows and the others hide;
            // a key without a picture leaves the slot empty. With none ahead the last picture
            // shows: of 5 children that is i = 4, as 4 + 1 equals the count.
            pic->setActive(next ? pic->name() == next->key : i + 1 == slot->childCount());
        }
    });
    progress->addComponent<SkinProcessManager>();
    auto& skins = c.get<SkinManager>();
    // The bar and the percentage belong to this panel, but the skin manager holds them, so they
    // have to be handed over for the progress to be shown. The "%0" above is a filler.
    skins.skinSlider = bar;
    skins.percentText = percent->getComponent<engine::Text>();
    // Unlike the ordinary panel's claim button this one is not stored in the hub; continueButton
    // is the one place it is passed to.
    ObjRef claim = multiplier(c, panel, card, {.barY = -140, .buttonY = -420});
    continueButton(c, panel, card, -620, {claim});
    panel->setActive(false);
    return panel;
}

// The rank variant: the world rank with its up and down arrows.
ObjRef buildRank(GameContent& c) {
    // Has no multiplier, so the card is the shortest of the three level-complete variants and the
    // continue button gets no companion.
    ObjRef card;
    ObjRef panel = levelComplete(c, "levelCompPanel4", &card, 1200);
    stars(c, card, 330);
    earningsOnOpen(panel, earnings(c, card, 140, "amount"));
    ObjRef rankRow = c.ui.rect(card, {.name = "rank", .pos = {0, -60}, .size = {640, 170}});
    c.ui.image(rankRow, "rounded", Palette::well.withAlpha(0.9f), 60);
    c.ui.label(rankRow, {.name = "caption",
                         .pos = {-110, 40},
                         .size = {380, 70},
                         .text = "WORLD RANK",
                         .fontSize = 52,
                         .color = Palette::textSoft});
    ObjRef value = c.ui.label(rankRow, {.name = "value",
                                        .pos = {-110, -35},
                                        .size = {380, 100},
                                        .text = "-",
                                        .fontSize = 80,
                                        .color = Palette::goldTop});
    auto& rank = c.get<RankManager>();
    // The rank manager writes into this component; the dash shows as long as no rank has been set.
    rank.levelEndRankText = value->getComponent<engine::Text>();
    // Halves of a diamond make the up and down arrows.
    ObjRef up = c.ui.shape(rankRow, {.name = "rankUp",
                                     .pos = {220, -30},
                                     .size = {120, 160},
                                     .shape = "diamond",
                                     .color = Palette::greenTop});
    engine::Image* upImg = up->getComponent<engine::Image>();
    // Half of a vertical fill from origin 1 keeps the upper half of the diamond, a triangle
    // pointing up. The full shape is 160 high around y = -30, so the visible half reaches from -30
    // to 50.
    upImg->fillMethod = engine::FillMethod::Vertical;
    upImg->fillOrigin = 1;
    upImg->setFillAmount(0.5f);
    ObjRef down = c.ui.shape(rankRow, {.name = "rankDown",
                                       .pos = {220, 30},
                                       .size = {120, 160},
                                       .shape = "diamond",
                                       .color = Palette::redTop});
    engine::Image* downImg = down->getComponent<engine::Image>();
    // The mirror image of the up arrow: origin 0 keeps the lower half, and the shape is centred at
    // +30, so the visible part reaches from -50 to 30 and lands on nearly the same spot.
    downImg->fillMethod = engine::FillMethod::Vertical;
    downImg->fillOrigin = 0;
    downImg->setFillAmount(0.5f);
    // The arrows overlap, so one has to be hidden from the start. The rank manager gets both
    // objects, which lets it switch between them.
    down->setActive(false);
    rank.rankUp = up;
    rank.rankDown = down;
    continueButton(c, panel, card, -370);
    panel->setActive(false);
    return panel;
}

// A plain choice between playing again and going on, with no gold, stars or multiplier. Its
// buttons call the button manager directly, so leaving this panel does not pass through
// continueThroughGifts as the level-complete panels do.
ObjRef buildRestart(GameContent& c) {
    ObjRef card;
    ObjRef panel = c.ui.modal(c.popupCanvas,
                              {.name = "restartPanel",
                               .title = "WELL DONE",
                               .cardSize = {880, 820},
                               .accent = ButtonStyle::blue()},
                              &card);
    c.ui.label(card, {.name = "text",
                      .pos = {0, 150},
                      .size = {760, 100},
                      .text = "Ready for the next one?",
                      .fontSize = 60});
    c.ui.button(card, {.name = "retry",
                       .pos = {0, -40},
                       .size = {560, 150},
                       .caption = "PLAY AGAIN",
                       .fontSize = 66,
                       .style = ButtonStyle::blue(),
                       .onClick = HubCall::on(&GameButtonManager::retryWithNoAds)});
    c.ui.button(card, {.name = "continue",
                       .pos = {0, -240},
                       .size = {600, 170},
                       .caption = "NEXT LEVEL",
                       .fontSize = 76,
                       .style = ButtonStyle::green(),
                       .onClick = HubCall::on(&GameButtonManager::nextLevelWithNoAds)});
    panel->setActive(false);
    return panel;
}

// `picture` becomes the object name of the booster's picture, `caption` is the text the player
// reads below it, and `icon` selects the drawing. The object name and the caption may differ, as
// with "musta" and HAMMER.
struct OfferedBooster {
    const char* picture;
    const char* caption;
    BoosterIcon icon;
};

// In the order of the offer's choice (musta, twin spear, protector, second protector).
const OfferedBooster kOffered[] = {
    {"musta", "HAMMER", BoosterIcon::Musta},
    {"twinspear", "TWIN SPEAR", BoosterIcon::TwinSpear},
    {"protector", "PROTECTOR", BoosterIcon::Protector},
    {"protector2", "PROTECTOR II", BoosterIcon::Protector2},
};

// A level-end booster offer. The offer finds its parts by place: the panel's first child is
// the card with the buttons "claim" (a video) and "claim2" (free), and the card's first child
// holds the four pictures, one of which it shows. `uses` is how many levels a claim gives.
ObjRef buildBoosterOffer(GameContent& c, const std::string& name, int uses) {
    // `uses` changes just the badge and the line of text. How many levels a claim really gives is
    // settled by the hub's claim methods, so the two have to agree.
    const Vec2 size{900, 1220};
    // The card must stay the panel's first child, so nothing may be added to the panel ahead of
    // it. The dim background is an image on the panel itself and takes up no child place.
    ObjRef panel = c.ui.stretched(name, c.popupCanvas);
    // As a raycast target the dim layer catches touches beside the card, so they do not reach what
    // lies behind the offer.
    c.ui.image(panel, "rect", Palette::dim)->raycastTarget = true;
    ObjRef card = c.ui.card(panel, {.name = "card", .pos = {0, 20}, .size = size, .radius = 48});
    ObjRef pictures = c.ui.rect(card, {.name = "booster", .pos = {0, 200}, .size = {460, 460}});
    // Moves the pictures to the first place even if building the card has already added children
    // of its own. The ribbon, texts and buttons come later and line up behind them.
    pictures->setAsFirstSibling();
    c.ui.titleRibbon(card,
                     {.title = "FREE BOOSTER", .cardWidth = size.x, .accent = ButtonStyle::blue()});

    // Added before the pictures so that the glow is drawn beneath them.
    prizeGlow(c, pictures, {0, 30}, 440);
    for (const OfferedBooster& b : kOffered) {
        ObjRef picture = c.ui.rect(pictures, {.name = b.picture, .size = {460, 460}});
        boosterIcon(c.ui, picture, {.name = "icon", .pos = {0, 30}, .size = 300, .kind = b.icon});
        c.ui.label(picture, {.name = "name",
                             .pos = {0, -175},
                             .size = {620, 90},
                             .text = b.caption,
                             .fontSize = 68,
                             .color = Palette::goldTop});
        // Shows the first booster until the offer picks one. The test compares addresses and so
        // relies on `b` being a reference into kOffered; with a copy it would be false for every
        // entry and no picture would show.
        picture->setActive(&b == &kOffered[0]);
    }
    ObjRef badge = c.ui.rect(pictures, {.name = "uses", .pos = {140, 150}, .size = {150, 96}});
    c.ui.image(badge, "rounded", Palette::redLip, 48);
    // The face is 88 high and raised by 4 on a badge 96 high, so the top edges meet and 8 units of
    // the darker lip stay visible below.
    c.ui.gradient(c.ui.rect(badge, {.name = "face", .pos = {0, 4}, .size = {150, 88}}), "rounded",
                  Palette::redTop, Palette::redBottom, 44);
    c.ui.label(badge, {.name = "text",
                       .pos = {0, 4},
                       .size = {130, 80},
                       .text = "x" + std::to_string(uses),
                       .fontSize = 64});

    // The wording covers the two values in use, 1 and 5; any value but 1 gets the five-level
    // sentence, while the badge prints the number itself. A third kind of offer needs its own
    // text.
    c.ui.label(card, {.name = "text",
                      .pos = {0, -100},
                      .size = {800, 80},
                      .text = uses == 1 ? "For your next level" : "For your next 5 levels",
                      .fontSize = 56,
                      .color = Palette::textSoft});
    // The names "claim" and "claim2" are how the offer finds these buttons, so renaming either
    // breaks the link without a compile error.
    ObjRef claim =
        c.ui.button(card, {.name = "claim",
                           .pos = {0, -280},
                           .size = {600, 170},
                           .caption = "CLAIM",
                           .fontSize = 80,
                           .style = ButtonStyle::green(),
                           .onClick = HubCall::on(&GlobalVariables::claimLevelEndBooster)});
    c.ui.videoBadge(claim, {.name = "ad", .pos = {220, 6}, .size = 64});
    ObjRef free =
        c.ui.button(card, {.name = "claim2",
                           .pos = {0, -280},
                           .size = {600, 170},
                           .caption = "CLAIM FREE",
                           .fontSize = 76,
                           .style = ButtonStyle::gold(),
                           .onClick = HubCall::on(&GlobalVariables::claimLevelEndBoosterFree)});
    // Both claim buttons share one position. The video one is shown by default, and the offer has
    // to hide it when it brings up the free one.
    free->setActive(false);
    c.ui.button(card, {.name = "noThanks",
                       .pos = {0, -465},
                       .size = {460, 130},
                       .caption = "No, thanks",
                       .fontSize = 56,
                       .style = ButtonStyle::grey(),
                       .onClick = HubCall::on(&GlobalVariables::noThanksLevelEndBooster)});
    panel->setActive(false);
    return panel;
}

// One prize of the gift pack: its picture and what it gives, hidden until won.
ObjRef packPrize(GameContent& c, const std::string& name, ObjRef card, const std::string& caption,
                 const BoosterIcon* icon) {
    // A null `icon` means a coin prize. The pointer is read during this call and not kept, so the
    // address of a caller's local is fine. The caption is mere display text: changing "+250 GOLD"
    // does not change what is paid.
    ObjRef prize = c.ui.rect(card, {.name = name, .pos = {0, 130}, .size = {460, 460}});
    prizeGlow(c, prize, {0, 30}, 420);
    if (icon)
        boosterIcon(c.ui, prize, {.name = "icon", .pos = {0, 30}, .size = 280, .kind = *icon});
    else
        c.ui.coin(prize, {.name = "icon", .pos = {0, 30}, .size = 260});
    c.ui.label(prize, {.name = "text",
                       .pos = {0, -175},
                       .size = {620, 96},
                       .text = caption,
                       .fontSize = 72,
                       .color = Palette::goldTop});
    // Every prize has the same position as the closed pack, so they start hidden and at most one
    // should show at a time.
    prize->setActive(false);
    return prize;
}

// Returns nothing: the panel, the closed pack, the five prizes and both buttons are stored in the
// hub, whose methods show and hide them while the pack is opened.
void buildGiftPack(GameContent& c) {
    GlobalVariables& hub = *c.hub;
    ObjRef card;
    ObjRef panel = c.ui.modal(c.popupCanvas,
                              {.name = "giftPackPanel",
                               .title = "GIFT PACK",
                               .cardSize = {920, 1200},
                               .cardPos = {0, 20},
                               .accent = ButtonStyle::purple()},
                              &card);
    c.ui.label(card, {.name = "text",
                      .pos = {0, 390},
                      .size = {800, 80},
                      .text = "Gold or a booster inside!",
                      .fontSize = 56,
                      .color = Palette::textSoft});
    ObjRef box = c.ui.rect(card, {.name = "giftPackImage", .pos = {0, 130}, .size = {380, 340}});
    c.ui.gradient(c.ui.rect(box, {.name = "box", .pos = {0, -40}, .size = {340, 250}}), "rounded",
                  Palette::purpleTop, Palette::purpleBottom, 30);
    // The lid is drawn after the box and overlaps it: the box reaches up to 85 and the lid starts
    // at 55, so no gap shows between them.
    c.ui.gradient(c.ui.rect(box, {.name = "lid", .pos = {0, 100}, .size = {380, 90}}), "rounded",
                  Palette::pink, Palette::purpleBottom, 24);
    c.ui.shape(box,
               {.name = "ribbon", .pos = {0, -10}, .size = {60, 340}, .color = Palette::goldTop});
    c.ui.shape(box, {.name = "bowL",
                     .pos = {-60, 160},
                     .size = {120, 80},
                     .shape = "heart",
                     .color = Palette::goldTop});
    c.ui.shape(box, {.name = "bowR",
                     .pos = {60, 160},
                     .size = {120, 80},
                     .shape = "heart",
                     .color = Palette::goldTop});
    hub.giftPackImage = box;

    // The prizes sit where the pack was; the one won shows when it opens.
    hub.giftPackGold = packPrize(c, "giftPackGold", card, "+250 GOLD", nullptr);
    // Named variables are needed because packPrize takes the icon by address, and the address of
    // an enum constant cannot be taken.
    const BoosterIcon musta = BoosterIcon::Musta, twin = BoosterIcon::TwinSpear,
                      protector = BoosterIcon::Protector, protector2 = BoosterIcon::Protector2;
    hub.giftPackMusta = packPrize(c, "giftPackMusta", card, "HAMMER x1", &musta);
    hub.giftPacktwinspear = packPrize(c, "giftPacktwinspear", card, "TWIN SPEAR x1", &twin);
    hub.giftPackProtector = packPrize(c, "giftPackProtector", card, "PROTECTOR x1", &protector);
    hub.giftPackProtector2 =
        packPrize(c, "giftPackProtector2", card, "PROTECTOR II x1", &protector2);

    // The click goes to the hub, which also holds the prizes, so it can replace the pack with the
    // one that was won.
    ObjRef open =
        c.ui.button(card, {.name = "giftPackOpenButton",
                           .pos = {0, -270},
                           .size = {600, 170},
                           .caption = "OPEN",
                           .fontSize = 80,
                           .style = ButtonStyle::green(),
                           .onClick = HubCall::on(&GlobalVariables::claimLevelEndGiftPack)});
    c.ui.videoBadge(open, {.name = "ad", .pos = {220, 6}, .size = 64});
    // Kept together with the "Lose it" button below, because the hub's opening method has to bring
    // both back after an earlier pack has hidden them.
    hub.giftPackOpenButton = open;
    // This click goes to the building manager and not to the hub, unlike the open button's.
    hub.giftPackloseitButton =
        c.ui.button(card, {.name = "giftPackloseitButton",
                           .pos = {0, -460},
                           .size = {460, 130},
                           .caption = "Lose it",
                           .fontSize = 56,
                           .style = ButtonStyle::grey(),
                           .onClick = HubCall::on(&BuildingManager::loseGiftButton)});
    // The building opens the panel; opening puts the closed pack and both buttons back.
    onOpen(panel).actions.push_back(HubCall::on(&GlobalVariables::openLevelEndGiftPanel));
    panel->setActive(false);
    hub.giftPackPanel = panel;
}

}  // namespace

// Builds the panels once and hands them to the managers that show them later. The hub, level
// generator and button manager in `c` must exist already, since they are used without a check. The
// ordinary panel has to be built before the button manager and the skin manager receive it below,
// or they would be given an empty reference.
void buildLevelEndPanels(GameContent& c) {
    LevelGenerator& lg = *c.levels;
    lg.levelCompPanel = buildWheelLevelPanel(c, false);
    lg.levelCompPanel2 = buildWheelLevelPanel(c, true);
    lg.levelCompPanel3 = buildOrdinary(c);
    lg.levelCompPanel3plus = buildSkinProgress(c);
    lg.levelCompPanel4 = buildRank(c);
    lg.restartPanel = buildRestart(c);
    // Hidden when moving on: the ordinary panel is the one most levels end on.
    c.buttons->levelCompletedPanel = lg.levelCompPanel3;
    // When every skin level is passed the skins fall back to the ordinary panel.
    c.get<SkinManager>().levelCompPanel3Backup = lg.levelCompPanel3;

    // The hub is filled from several builders: the ordinary panel has already set its labels and
    // buttons, and the offers, gift pack and coin follow here.
    GlobalVariables& hub = *c.hub;
    // With "freeboosteron" the second offer replaces the first, and its claims give five.
    hub.levelEndBooster = buildBoosterOffer(c, "levelEndBooster", 1);
    // The 5 affects the texts alone, and it reuses the same click handlers as the first offer.
    hub.levelEndBooster2 = buildBoosterOffer(c, "levelEndBooster2", 5);
    buildGiftPack(c);
    auto& gifts = c.get<GiftManager>();
    gifts.giftPanel = buildGiftPanel(c);
    gifts.afterGiftPanel = buildAfterGiftPanel(c);
    // Over every panel, around where the earnings are.
    hub.goldPrefab = goldCoin(c, 90);
    // Created last on the popup canvas, so the burst lies above the panels made before it. Its
    // height fits the ordinary panel, where the card is shifted by 20 and the gold sits at 250,
    // giving 270. With radius 300 the spots reach 210 above and below the centre.
    c.buttons->goldEffect =
        goldBurst(c, {.name = "goldEffect", .pos = {0, 260}, .radius = 300, .coins = 8});
    // A smaller burst around the same centre: six spots 60 degrees apart, reaching 170 to each
    // side.
    c.buttons->goldEffect2 =
        goldBurst(c, {.name = "goldEffect2", .pos = {0, 260}, .radius = 170, .coins = 6});
}

}  // namespace tumbrix::content
