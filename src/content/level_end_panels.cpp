// The panels after a cleared level: the ordinary level-complete panel with the reward
// multiplier and its skin and rank variants, the wheel-level panels, the restart panel, the
// level-end booster offers and the gift pack.

#include <cmath>
#include <string>
#include <vector>

#include "content/booster_icons.h"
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

using HubHandler = void (GlobalVariables::*)();

std::function<void()> onHub(HubHandler h) {
    return HubCall::hub([h](GlobalVariables& g) { (g.*h)(); });
}

void stars(GameContent& c, ObjRef card, float y) {
    c.ui.star("star1", card, {-200, y - 20}, 150, Palette::goldBottom);
    c.ui.star("star2", card, {0, y + 10}, 200, Palette::goldBottom);
    c.ui.star("star3", card, {200, y - 20}, 150, Palette::goldBottom);
}

// Coins that burst out over the panels when the level's gold is paid (shown by
// showlevelEndGold): child 0 is the centre they fly from, the later children the spots they fly
// to. A level-end panel clears the burst away when it opens.
ObjRef goldBurst(GameContent& c, const std::string& name, Vec2 at, float radius, int coins) {
    ObjRef burst = c.ui.rect(name, c.popupCanvas, at, {2 * radius, 2 * radius});
    c.ui.rect("centerpoint", burst, {0, 0}, {10, 10});
    for (int i = 0; i < coins; ++i) {
        float a = engine::kPi * 2 * float(i) / float(coins);
        c.ui.rect("spot" + std::to_string(i), burst,
                  {radius * std::cos(a), radius * 0.7f * std::sin(a)}, {10, 10});
    }
    burst->addComponent<GoldEffecter>();
    burst->setActive(false);
    return burst;
}

// The coin that flies in a burst.
ObjRef goldCoin(GameContent& c, float size) {
    ObjRef t = c.scene.createTemplate("goldPrefab");
    t->addComponent<engine::RectTransform>()->place({0.5f, 0.5f}, {0.5f, 0.5f}, {0, 0},
                                                    {size, size});
    c.ui.coin("coin", t, {0, 0}, size);
    return t;
}

// The level's gold: a coin and the amount. The label is named `labelName`.
ObjRef earnings(GameContent& c, ObjRef card, float y, const std::string& labelName) {
    ObjRef row = c.ui.rect("earnings", card, {0, y}, {640, 130});
    c.ui.image(row, "rounded", Palette::well.withAlpha(0.9f), 60);
    c.ui.coin("coin", row, {-220, 0}, 100);
    return c.ui.label(labelName, row, "100", 80, {60, 0}, {420, 110}, Palette::goldTop);
}

// A panel whose earnings the hub does not write shows the level's gold when it opens.
void earningsOnOpen(ObjRef panel, ObjRef label) {
    onOpen(panel).actions.push_back([label] {
        GlobalVariables* hub = GlobalVariables::instance;
        if (!hub || !hub->upgradeManager || !label) return;
        if (auto* t = label->getComponent<engine::Text>())
            t->setText(std::to_string(hub->upgradeManager->getLevelEndEarn()));
    });
}

// The multiplier bar and its claim button. While the panel shows, its needle is the one the
// claim freezes.
ObjRef multiplier(GameContent& c, ObjRef panel, ObjRef card, float barY, float buttonY) {
    ObjRef bar = buildMultiplierBar(c.ui, card, {0, barY});
    ObjRef cursor = bar->find("cursor");
    onOpen(panel).actions.push_back([cursor] {
        GlobalVariables* hub = GlobalVariables::instance;
        if (hub && hub->gameButtonManager) hub->gameButtonManager->cursor = cursor;
    });
    if (!c.buttons->cursor) c.buttons->cursor = cursor;
    return buildMultiplierButton(c, card, {0, buttonY});
}

ObjRef continueButton(GameContent& c, ObjRef panel, ObjRef card, float y,
                      std::vector<ObjRef> others = {}) {
    ObjRef b = c.ui.button("continue", card, "CONTINUE", {0, y}, {520, 140}, ButtonStyle::blue(),
                           nullptr, 68);
    continueThroughGifts(panel, b, std::move(others));
    return b;
}

ObjRef levelComplete(GameContent& c, const std::string& name, ObjRef* card, float height) {
    return c.ui.modal(name, c.popupCanvas, "LEVEL COMPLETE", {920, height}, ButtonStyle::orange(),
                      card, {0, 20});
}

// The ordinary panel: stars, gold, time bonus, the multiplier and continue.
ObjRef buildOrdinary(GameContent& c) {
    GlobalVariables& hub = *c.hub;
    ObjRef card;
    ObjRef panel = levelComplete(c, "levelCompPanel3", &card, 1400);
    stars(c, card, 430);
    hub.earnText = earnings(c, card, 250, "earnText");
    c.ui.label("bonusCaption", card, "TIME BONUS", 52, {-110, 140}, {320, 70}, Palette::textSoft);
    ObjRef bonus = c.ui.label("bonusText", card, "0", 56, {130, 140}, {200, 70}, Palette::goldTop);
    c.get<ScoreManager>().bonusTextEndLevel = bonus->getComponent<engine::Text>();

    hub.goldButton = multiplier(c, panel, card, -100, -380);
    // Offered by the shield flows in the multiplier's place.
    ObjRef shield =
        c.ui.button("shieldButton", card, "SHIELD", {0, -380}, {600, 160}, ButtonStyle::blue(),
                    HubCall::buttons([](GameButtonManager& g) { g.showShieldNextLevel(); }), 72);
    boosterIcon(c.ui, "icon", shield, {-220, 6}, 110, BoosterIcon::Shield);
    c.ui.videoBadge("ad", shield, {220, 6}, 64);
    shield->setActive(false);
    hub.shieldButton = shield;
    continueButton(c, panel, card, -575, {hub.goldButton});
    panel->setActive(false);
    return panel;
}

// The skin variant: the way to the next skin under the gold, then the multiplier.
ObjRef buildSkinProgress(GameContent& c) {
    ObjRef card;
    ObjRef panel = levelComplete(c, "levelCompPanel3plus", &card, 1560);
    stars(c, card, 500);
    earningsOnOpen(panel, earnings(c, card, 320, "amount"));
    // The progress part counts up from the progress before the level when it shows.
    ObjRef progress = c.ui.rect("skinProgress", card, {0, 140}, {840, 220});
    c.ui.image(progress, "rounded", Palette::well.withAlpha(0.6f), 50);
    c.ui.label("skinTitle", progress, "NEXT SKIN", 56, {-150, 50}, {400, 80}, Palette::textSoft);
    ObjRef percent =
        c.ui.label("percent", progress, "%0", 64, {200, 50}, {220, 80}, Palette::goldTop);
    engine::Slider* bar = c.ui.bar("skinSlider", progress, {-80, -40}, {600, 64}, Palette::pink,
                                   Palette::purpleBottom, 0);
    ObjRef slot = c.ui.rect("nextSkin", progress, {330, -10}, {150, 150});
    const auto& looks = c.data.skins;
    for (size_t i = 0; i < looks.size(); ++i)
        skinPicture(c, looks[i].key, slot, looks[i], {0, 0}, 130)->setActive(false);
    // The picture of the skin ahead.
    onOpen(panel).actions.push_back([slot] {
        GlobalVariables* hub = GlobalVariables::instance;
        SkinModel* next = hub && hub->skinManager ? hub->skinManager->getNearestSkin() : nullptr;
        for (int i = 0; i < slot->childCount(); ++i) {
            ObjRef pic = slot->child(i);
            pic->setActive(next ? pic->name() == next->key : i + 1 == slot->childCount());
        }
    });
    progress->addComponent<SkinProcessManager>();
    auto& skins = c.get<SkinManager>();
    skins.skinSlider = bar;
    skins.percentText = percent->getComponent<engine::Text>();
    ObjRef claim = multiplier(c, panel, card, -140, -420);
    continueButton(c, panel, card, -620, {claim});
    panel->setActive(false);
    return panel;
}

// The rank variant: the world rank with its up and down arrows.
ObjRef buildRank(GameContent& c) {
    ObjRef card;
    ObjRef panel = levelComplete(c, "levelCompPanel4", &card, 1200);
    stars(c, card, 330);
    earningsOnOpen(panel, earnings(c, card, 140, "amount"));
    ObjRef rankRow = c.ui.rect("rank", card, {0, -60}, {640, 170});
    c.ui.image(rankRow, "rounded", Palette::well.withAlpha(0.9f), 60);
    c.ui.label("caption", rankRow, "WORLD RANK", 52, {-110, 40}, {380, 70}, Palette::textSoft);
    ObjRef value = c.ui.label("value", rankRow, "-", 80, {-110, -35}, {380, 100}, Palette::goldTop);
    auto& rank = c.get<RankManager>();
    rank.levelEndRankText = value->getComponent<engine::Text>();
    // Halves of a diamond make the up and down arrows.
    ObjRef up = c.ui.shape("rankUp", rankRow, {220, -30}, {120, 160}, "diamond", Palette::greenTop);
    engine::Image* upImg = up->getComponent<engine::Image>();
    upImg->fillMethod = engine::FillMethod::Vertical;
    upImg->fillOrigin = 1;
    upImg->setFillAmount(0.5f);
    ObjRef down =
        c.ui.shape("rankDown", rankRow, {220, 30}, {120, 160}, "diamond", Palette::redTop);
    engine::Image* downImg = down->getComponent<engine::Image>();
    downImg->fillMethod = engine::FillMethod::Vertical;
    downImg->fillOrigin = 0;
    downImg->setFillAmount(0.5f);
    down->setActive(false);
    rank.rankUp = up;
    rank.rankDown = down;
    continueButton(c, panel, card, -370);
    panel->setActive(false);
    return panel;
}

ObjRef buildRestart(GameContent& c) {
    ObjRef card;
    ObjRef panel = c.ui.modal("restartPanel", c.popupCanvas, "WELL DONE", {880, 820},
                              ButtonStyle::blue(), &card);
    c.ui.label("text", card, "Ready for the next one?", 60, {0, 150}, {760, 100});
    c.ui.button("retry", card, "PLAY AGAIN", {0, -40}, {560, 150}, ButtonStyle::blue(),
                HubCall::buttons([](GameButtonManager& g) { g.retryWithNoAds(); }), 66);
    c.ui.button("continue", card, "NEXT LEVEL", {0, -240}, {600, 170}, ButtonStyle::green(),
                HubCall::buttons([](GameButtonManager& g) { g.nextLevelWithNoAds(); }), 76);
    panel->setActive(false);
    return panel;
}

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
    const Vec2 size{900, 1220};
    ObjRef panel = c.ui.stretched(name, c.popupCanvas);
    c.ui.image(panel, "rect", Palette::dim)->raycastTarget = true;
    ObjRef card = c.ui.card("card", panel, {0, 20}, size, 48);
    ObjRef pictures = c.ui.rect("booster", card, {0, 200}, {460, 460});
    pictures->setAsFirstSibling();
    titleRibbon(c, card, size.x, "FREE BOOSTER", ButtonStyle::blue());

    prizeGlow(c, pictures, {0, 30}, 440);
    for (const OfferedBooster& b : kOffered) {
        ObjRef picture = c.ui.rect(b.picture, pictures, {0, 0}, {460, 460});
        boosterIcon(c.ui, "icon", picture, {0, 30}, 300, b.icon);
        c.ui.label("name", picture, b.caption, 68, {0, -175}, {620, 90}, Palette::goldTop);
        picture->setActive(&b == &kOffered[0]);
    }
    ObjRef badge = c.ui.rect("uses", pictures, {140, 150}, {150, 96});
    c.ui.image(badge, "rounded", Palette::redLip, 48);
    c.ui.gradient(c.ui.rect("face", badge, {0, 4}, {150, 88}), "rounded", Palette::redTop,
                  Palette::redBottom, 44);
    c.ui.label("text", badge, "x" + std::to_string(uses), 64, {0, 4}, {130, 80});

    c.ui.label("text", card, uses == 1 ? "For your next level" : "For your next 5 levels", 56,
               {0, -100}, {800, 80}, Palette::textSoft);
    ObjRef claim = c.ui.button("claim", card, "CLAIM", {0, -280}, {600, 170}, ButtonStyle::green(),
                               onHub(&GlobalVariables::claimLevelEndBooster), 80);
    c.ui.videoBadge("ad", claim, {220, 6}, 64);
    ObjRef free =
        c.ui.button("claim2", card, "CLAIM FREE", {0, -280}, {600, 170}, ButtonStyle::gold(),
                    onHub(&GlobalVariables::claimLevelEndBoosterFree), 76);
    free->setActive(false);
    c.ui.button("noThanks", card, "No, thanks", {0, -465}, {460, 130}, ButtonStyle::grey(),
                onHub(&GlobalVariables::noThanksLevelEndBooster), 56);
    panel->setActive(false);
    return panel;
}

// One prize of the gift pack: its picture and what it gives, hidden until won.
ObjRef packPrize(GameContent& c, const std::string& name, ObjRef card, const std::string& caption,
                 const BoosterIcon* icon) {
    ObjRef prize = c.ui.rect(name, card, {0, 130}, {460, 460});
    prizeGlow(c, prize, {0, 30}, 420);
    if (icon)
        boosterIcon(c.ui, "icon", prize, {0, 30}, 280, *icon);
    else
        c.ui.coin("icon", prize, {0, 30}, 260);
    c.ui.label("text", prize, caption, 72, {0, -175}, {620, 96}, Palette::goldTop);
    prize->setActive(false);
    return prize;
}

void buildGiftPack(GameContent& c) {
    GlobalVariables& hub = *c.hub;
    ObjRef card;
    ObjRef panel = c.ui.modal("giftPackPanel", c.popupCanvas, "GIFT PACK", {920, 1200},
                              ButtonStyle::purple(), &card, {0, 20});
    c.ui.label("text", card, "Gold or a booster inside!", 56, {0, 390}, {800, 80},
               Palette::textSoft);
    ObjRef box = c.ui.rect("giftPackImage", card, {0, 130}, {380, 340});
    c.ui.gradient(c.ui.rect("box", box, {0, -40}, {340, 250}), "rounded", Palette::purpleTop,
                  Palette::purpleBottom, 30);
    c.ui.gradient(c.ui.rect("lid", box, {0, 100}, {380, 90}), "rounded", Palette::pink,
                  Palette::purpleBottom, 24);
    c.ui.shape("ribbon", box, {0, -10}, {60, 340}, "rect", Palette::goldTop);
    c.ui.shape("bowL", box, {-60, 160}, {120, 80}, "heart", Palette::goldTop);
    c.ui.shape("bowR", box, {60, 160}, {120, 80}, "heart", Palette::goldTop);
    hub.giftPackImage = box;

    // The prizes sit where the pack was; the one won shows when it opens.
    hub.giftPackGold = packPrize(c, "giftPackGold", card, "+250 GOLD", nullptr);
    const BoosterIcon musta = BoosterIcon::Musta, twin = BoosterIcon::TwinSpear,
                      protector = BoosterIcon::Protector, protector2 = BoosterIcon::Protector2;
    hub.giftPackMusta = packPrize(c, "giftPackMusta", card, "HAMMER x1", &musta);
    hub.giftPacktwinspear = packPrize(c, "giftPacktwinspear", card, "TWIN SPEAR x1", &twin);
    hub.giftPackProtector = packPrize(c, "giftPackProtector", card, "PROTECTOR x1", &protector);
    hub.giftPackProtector2 =
        packPrize(c, "giftPackProtector2", card, "PROTECTOR II x1", &protector2);

    ObjRef open =
        c.ui.button("giftPackOpenButton", card, "OPEN", {0, -270}, {600, 170}, ButtonStyle::green(),
                    onHub(&GlobalVariables::claimLevelEndGiftPack), 80);
    c.ui.videoBadge("ad", open, {220, 6}, 64);
    hub.giftPackOpenButton = open;
    hub.giftPackloseitButton = c.ui.button(
        "giftPackloseitButton", card, "Lose it", {0, -460}, {460, 130}, ButtonStyle::grey(),
        HubCall::manager<BuildingManager>(&GlobalVariables::buildingManager,
                                          [](BuildingManager& b) { b.loseGiftButton(); }),
        56);
    // The building opens the panel; opening puts the closed pack and both buttons back.
    onOpen(panel).actions.push_back(onHub(&GlobalVariables::openLevelEndGiftPanel));
    panel->setActive(false);
    hub.giftPackPanel = panel;
}

}  // namespace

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

    GlobalVariables& hub = *c.hub;
    // With "freeboosteron" the second offer replaces the first, and its claims give five.
    hub.levelEndBooster = buildBoosterOffer(c, "levelEndBooster", 1);
    hub.levelEndBooster2 = buildBoosterOffer(c, "levelEndBooster2", 5);
    buildGiftPack(c);
    auto& gifts = c.get<GiftManager>();
    gifts.giftPanel = buildGiftPanel(c);
    gifts.afterGiftPanel = buildAfterGiftPanel(c);
    // Over every panel, around where the earnings are.
    hub.goldPrefab = goldCoin(c, 90);
    c.buttons->goldEffect = goldBurst(c, "goldEffect", {0, 260}, 300, 8);
    c.buttons->goldEffect2 = goldBurst(c, "goldEffect2", {0, 260}, 170, 6);
}

}  // namespace tumbrix::content
